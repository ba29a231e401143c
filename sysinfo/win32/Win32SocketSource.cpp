#include "Win32Api.h"
#include "Win32SocketSource.h"

#include <cstring>

#include "DeadlineQuery.h"

namespace {

// The buffers the computer and user names are read into.
const DWORD kNameBuffer = 1024;

std::string Terminated(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

struct Lookup {
    bool found = false;
    std::vector<std::vector<uint8_t>> addresses;
};

// The lookup's thread holds a registration of its own, so that the probe's cleanup cannot end
// the library under a lookup left behind.
Lookup LookUp(const std::string& name)
{
    Lookup lookup;
    WSADATA wsa{};
    if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return lookup;
    const hostent* host = ::gethostbyname(name.c_str());
    if (host != nullptr && host->h_addr_list != nullptr) {
        lookup.found = true;
        for (char** entry = host->h_addr_list; *entry != nullptr; ++entry) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*entry);
            lookup.addresses.emplace_back(bytes, bytes + host->h_length);
        }
    }
    ::WSACleanup();
    return lookup;
}

}  // namespace

Win32SocketSource::~Win32SocketSource() { Cleanup(); }

int32_t Win32SocketSource::Startup(uint16_t versionRequested, SocketLibraryData& data)
{
    Cleanup();
    WSADATA wsa{};
    const int result = ::WSAStartup(versionRequested, &wsa);
    if (result != 0)
        return result;
    m_started = true;
    data.version = wsa.wVersion;
    data.highVersion = wsa.wHighVersion;
    data.description = Terminated(wsa.szDescription, sizeof(wsa.szDescription));
    data.systemStatus = Terminated(wsa.szSystemStatus, sizeof(wsa.szSystemStatus));
    data.maxSockets = wsa.iMaxSockets;
    data.maxUdpDatagram = wsa.iMaxUdpDg;
    return 0;
}

void Win32SocketSource::Cleanup()
{
    if (m_started)
        ::WSACleanup();
    m_started = false;
}

bool Win32SocketSource::GetHostName(std::string& name)
{
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof(buffer) - 1) != 0)
        return false;
    name = buffer;
    return true;
}

bool Win32SocketSource::LookupHost(const std::string& name, std::vector<std::vector<uint8_t>>& addresses)
{
    // A name server that never answers holds the lookup for many seconds.
    Lookup lookup;
    if (!DeadlineQuery<Lookup>::Run("gethostbyname " + name, kOutsideQueryTimeout, [name] { return LookUp(name); },
                                    lookup) ||
        !lookup.found)
        return false;
    addresses = lookup.addresses;
    return true;
}

bool Win32SocketSource::GetComputerName(std::string& name)
{
    char buffer[kNameBuffer] = {};
    DWORD size = kNameBuffer;
    if (!::GetComputerNameA(buffer, &size))
        return false;
    name = Terminated(buffer, kNameBuffer);
    return true;
}

bool Win32SocketSource::GetUserName(std::string& name)
{
    char buffer[kNameBuffer] = {};
    DWORD size = kNameBuffer;
    if (!::GetUserNameA(buffer, &size))
        return false;
    name = Terminated(buffer, kNameBuffer);
    return true;
}
