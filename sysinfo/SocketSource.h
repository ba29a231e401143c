#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SocketLibraryData.h"

class SocketSource {
public:
    virtual ~SocketSource() = default;
    // 0 on success; any other value means the library did not start.
    virtual int32_t Startup(uint16_t versionRequested, SocketLibraryData& data) = 0;
    virtual void Cleanup() = 0;
    virtual bool GetHostName(std::string& name) = 0;
    // Addresses of the named host in the order given; false when the lookup fails.
    virtual bool LookupHost(const std::string& name, std::vector<std::vector<uint8_t>>& addresses) = 0;
    virtual bool GetComputerName(std::string& name) = 0;
    virtual bool GetUserName(std::string& name) = 0;
};
