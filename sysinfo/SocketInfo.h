#pragma once

#include <cstdint>
#include <string>

#include "SysInfoSources.h"

// The socket library and the computer's network identity, as texts.
class SocketInfo {
public:
    SocketInfo(const int32_t& major, const int32_t& minor, const SysInfoSources& sources = SysInfoSources::Current());

    void Refresh(const int32_t& major, const int32_t& minor);

    virtual ~SocketInfo();
    virtual std::string GetVersion() const;
    virtual std::string GetHighestVersion() const;
    virtual std::string GetDescription() const;
    virtual std::string GetSystemStatus() const;
    virtual std::string GetMaxSockets() const;
    virtual std::string GetIPAddress() const;
    virtual std::string GetHostName() const;
    virtual std::string GetMaxUdpDatagram() const;
    virtual std::string GetUserName() const;
    virtual std::string GetComputerName() const;
    virtual void QueryHostAddress();
    virtual void QueryUserAndComputer();
    virtual void Assign(const SocketInfo& other);

private:
    std::string m_version;
    std::string m_highestVersion;
    std::string m_description;
    std::string m_systemStatus;
    std::string m_maxSockets;
    std::string m_ipAddress;
    std::string m_hostName;
    std::string m_maxUdpDatagram;
    std::string m_userName;
    std::string m_computerName;
    SysInfoSources m_sources;
};
