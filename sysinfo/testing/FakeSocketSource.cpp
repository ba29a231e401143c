#include "FakeSocketSource.h"

int32_t FakeSocketSource::Startup(uint16_t versionRequested, SocketLibraryData& result)
{
    LogCall(log, "sockets");
    requestedVersions.push_back(versionRequested);
    if (startupResult != 0)
        return startupResult;
    ++startups;
    result = data;
    return 0;
}

void FakeSocketSource::Cleanup() { ++cleanups; }

bool FakeSocketSource::GetHostName(std::string& name)
{
    if (hostNameWorks)
        name = hostName;
    return hostNameWorks;
}

bool FakeSocketSource::LookupHost(const std::string& name, std::vector<std::vector<uint8_t>>& result)
{
    lookedUpName = name;
    if (lookupWorks)
        result = addresses;
    return lookupWorks;
}

bool FakeSocketSource::GetComputerName(std::string& name)
{
    if (computerNameWorks)
        name = computerName;
    return computerNameWorks;
}

bool FakeSocketSource::GetUserName(std::string& name)
{
    if (userNameWorks)
        name = userName;
    return userNameWorks;
}

uint16_t FakeSocketSource::Version(uint8_t major, uint8_t minor)
{
    return static_cast<uint16_t>(major | (minor << 8));
}
