#pragma once

#include <string>

// One CGI answer (RFC 3875): a Status header, the content type, a blank line, the body.
std::string CgiResponse(int status, const std::string& contentType, const std::string& body,
                        const std::string& extraHeaders = {});
