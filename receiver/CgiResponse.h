#pragma once

#include <string>

// Writes one CGI answer (RFC 3875: a Status header, the content type, a blank line, the body) to the
// standard output. False when it could not be written.
bool WriteCgiResponse(int status, const std::string& contentType, const std::string& body,
                      const std::string& extraHeaders = {});
