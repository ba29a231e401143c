#pragma once

#include "SocketSource.h"

// Winsock: WSAStartup, gethostname and gethostbyname, and the computer and user names.
class Win32SocketSource : public SocketSource {
public:
    ~Win32SocketSource() override;
    int32_t Startup(uint16_t versionRequested, SocketLibraryData& data) override;
    void Cleanup() override;
    bool GetHostName(std::string& name) override;
    bool LookupHost(const std::string& name, std::vector<std::vector<uint8_t>>& addresses) override;
    bool GetComputerName(std::string& name) override;
    bool GetUserName(std::string& name) override;

private:
    bool m_started = false;
};
