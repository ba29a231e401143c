#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CallLog.h"
#include "SocketSource.h"

// A socket library, host entry and names. Logs "sockets".
class FakeSocketSource : public SocketSource {
public:
    int32_t Startup(uint16_t versionRequested, SocketLibraryData& data) override;
    void Cleanup() override;
    bool GetHostName(std::string& name) override;
    bool LookupHost(const std::string& name, std::vector<std::vector<uint8_t>>& addresses) override;
    bool GetComputerName(std::string& name) override;
    bool GetUserName(std::string& name) override;

    // Version words: major in the low byte, minor in the high byte.
    static uint16_t Version(uint8_t major, uint8_t minor);

    int32_t startupResult = 0;
    SocketLibraryData data;
    bool hostNameWorks = true;
    std::string hostName;
    bool lookupWorks = true;
    std::vector<std::vector<uint8_t>> addresses;
    bool computerNameWorks = true;
    std::string computerName;
    bool userNameWorks = true;
    std::string userName;

    std::vector<uint16_t> requestedVersions;
    std::string lookedUpName;
    int startups = 0;
    int cleanups = 0;
    CallLog* log = nullptr;
};
