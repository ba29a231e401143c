#include "SocketInfo.h"

#include <locale>
#include <sstream>
#include <vector>

#include "SocketSource.h"
#include "UnknownText.h"

namespace {

std::string Decimal(uint64_t value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

std::string VersionText(uint16_t word)
{
    return Decimal(word & 0xFF) + "." + Decimal(word >> 8);
}

// The platform's name buffers: 128 characters for the host name, 1024 for the others.
std::string Clipped(const std::string& text, size_t bufferSize)
{
    return text.substr(0, bufferSize - 1);
}

}  // namespace

SocketInfo::SocketInfo(const int32_t& major, const int32_t& minor, const SysInfoSources& sources)
    : m_sources(sources.Completed())
{
    Refresh(major, minor);
}

void SocketInfo::Refresh(const int32_t& major, const int32_t& minor)
{
    SocketSource& source = *m_sources.sockets;
    const uint16_t requested = static_cast<uint16_t>((major & 0xFF) | ((minor & 0xFF) << 8));
    SocketLibraryData data;
    if (source.Startup(requested, data) != 0) {
        m_version = m_highestVersion = m_description = m_systemStatus = m_maxSockets = m_maxUdpDatagram =
            kUnknownText;
        return;
    }
    m_version = VersionText(data.version);
    m_highestVersion = VersionText(data.highVersion);
    m_description = data.description.substr(0, 256);
    m_systemStatus = data.systemStatus.substr(0, 128);
    m_maxSockets = Decimal(data.maxSockets);
    m_maxUdpDatagram = Decimal(data.maxUdpDatagram);
    QueryHostAddress();
    QueryUserAndComputer();
    source.Cleanup();
}

SocketInfo::~SocketInfo() = default;

std::string SocketInfo::GetVersion() const { return m_version; }
std::string SocketInfo::GetHighestVersion() const { return m_highestVersion; }
std::string SocketInfo::GetDescription() const { return m_description; }
std::string SocketInfo::GetSystemStatus() const { return m_systemStatus; }
std::string SocketInfo::GetMaxSockets() const { return m_maxSockets; }
std::string SocketInfo::GetIPAddress() const { return m_ipAddress; }
std::string SocketInfo::GetHostName() const { return m_hostName; }
std::string SocketInfo::GetMaxUdpDatagram() const { return m_maxUdpDatagram; }
std::string SocketInfo::GetUserName() const { return m_userName; }
std::string SocketInfo::GetComputerName() const { return m_computerName; }

void SocketInfo::QueryHostAddress()
{
    SocketSource& source = *m_sources.sockets;
    std::string name;
    std::vector<std::vector<uint8_t>> addresses;
    if (source.GetHostName(name)) {
        name = Clipped(name, 128);
        if (source.LookupHost(name, addresses)) {
            // The last address of the list wins.
            for (const std::vector<uint8_t>& address : addresses) {
                std::string text;
                for (size_t i = 0; i < address.size(); ++i) {
                    if (i)
                        text += ".";
                    text += Decimal(address[i]);
                }
                m_ipAddress = text;
                m_hostName = name;
            }
        }
    }
    if (m_ipAddress.empty())
        m_ipAddress = kUnknownText;
    if (m_hostName.empty())
        m_hostName = kUnknownText;
}

void SocketInfo::QueryUserAndComputer()
{
    SocketSource& source = *m_sources.sockets;
    std::string computer;
    if (!source.GetComputerName(computer))
        computer.clear();
    m_computerName = Clipped(computer, 1024);
    std::string user;
    if (!source.GetUserName(user))
        user.clear();
    m_userName = Clipped(user, 1024);
}

void SocketInfo::Assign(const SocketInfo& other)
{
    m_version = other.m_version;
    m_highestVersion = other.m_highestVersion;
    m_description = other.m_description;
    m_systemStatus = other.m_systemStatus;
    m_maxSockets = other.m_maxSockets;
    m_ipAddress = other.m_ipAddress;
    m_hostName = other.m_hostName;
    m_maxUdpDatagram = other.m_maxUdpDatagram;
    m_userName = other.m_userName;
    m_computerName = other.m_computerName;
}
