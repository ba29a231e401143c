#include "CgiResponse.h"

#include <cstdio>

namespace
{
const char* Reason(int status)
{
    switch (status)
    {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    default: return "Internal Server Error";
    }
}
}

bool WriteCgiResponse(int status, const std::string& contentType, const std::string& body,
                      const std::string& extraHeaders)
{
    // No page of the receiver may be kept by a cache between the user and the server.
    const std::string head = "Status: " + std::to_string(status) + " " + Reason(status) + "\r\nContent-Type: "
        + contentType + "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n" + extraHeaders + "\r\n";
    return std::fwrite(head.data(), 1, head.size(), stdout) == head.size()
        && std::fwrite(body.data(), 1, body.size(), stdout) == body.size() && std::fflush(stdout) == 0;
}
