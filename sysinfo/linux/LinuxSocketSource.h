#pragma once

#include "SocketSource.h"

// BSD sockets: the start opens a UDP socket, the cleanup closes it.
class LinuxSocketSource : public SocketSource {
public:
    ~LinuxSocketSource() override;
    int32_t Startup(uint16_t versionRequested, SocketLibraryData& data) override;
    void Cleanup() override;
    bool GetHostName(std::string& name) override;
    bool LookupHost(const std::string& name, std::vector<std::vector<uint8_t>>& addresses) override;
    bool GetComputerName(std::string& name) override;
    bool GetUserName(std::string& name) override;

private:
    int m_socket = -1;
};
