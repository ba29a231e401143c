#include "CgiResponse.h"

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

std::string CgiResponse(int status, const std::string& contentType, const std::string& body,
                        const std::string& extraHeaders)
{
    // No page of the receiver may be kept by a cache between the user and the server.
    return "Status: " + std::to_string(status) + " " + Reason(status) + "\r\nContent-Type: " + contentType
        + "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n" + extraHeaders + "\r\n" + body;
}
