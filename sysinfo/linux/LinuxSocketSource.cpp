#include "LinuxSocketSource.h"

#include <gnu/libc-version.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ChildQuery.h"
#include "DeadlineQuery.h"

namespace {

// Largest UDP payload over IPv4: 65535 less the IP and UDP headers.
const uint64_t kMaxUdpPayload = 65507;

using Addresses = std::vector<std::vector<uint8_t>>;

Addresses Lookup(const std::string& name)
{
    Addresses addresses;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // One entry per address, as a host entry lists them.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &result) != 0 || !result)
        return addresses;
    for (const addrinfo* entry = result; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in))
            continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&address->sin_addr.s_addr);
        addresses.emplace_back(bytes, bytes + 4);
    }
    freeaddrinfo(result);
    return addresses;
}

struct UserAnswer {
    uint32_t known;
    char name[256];
};

void UserWork(const std::string& user, int out)
{
    UserAnswer found{};
    const uid_t id = uid_t(std::strtoul(user.c_str(), nullptr, 10));
    passwd entry{};
    passwd* result = nullptr;
    char buffer[4096];
    if (getpwuid_r(id, &entry, buffer, sizeof buffer, &result) == 0 && result && result->pw_name &&
        std::strlen(result->pw_name) < sizeof found.name) {
        found.known = 1;
        std::strcpy(found.name, result->pw_name);
    }
    WriteAnswer(out, &found, sizeof found);
}

const bool kUserWorkRegistered = ChildQuery::Register(UserWork);

// The password database may be a network directory whose server is silent, or a file on a share
// that never answers: the lookup runs in a child, which can be left behind where a thread stuck
// on the share would keep the process from ending.
std::string LookupUser(uid_t user, const std::shared_ptr<ChildQuery>& child)
{
    UserAnswer answer{};
    if (!ChildQuery::Run(child, UserWork, std::to_string(user), &answer, sizeof answer) || answer.known != 1)
        return std::string();
    answer.name[sizeof answer.name - 1] = '\0';
    return answer.name;
}

}  // namespace

LinuxSocketSource::~LinuxSocketSource()
{
    Cleanup();
}

int32_t LinuxSocketSource::Startup(uint16_t versionRequested, SocketLibraryData& data)
{
    Cleanup();
    m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return errno ? errno : -1;
    data.version = versionRequested;
    data.highVersion = versionRequested;
    data.description = std::string("Linux sockets (glibc ") + gnu_get_libc_version() + ")";
    data.systemStatus = "Running";
    rlimit limit{};
    data.maxSockets = getrlimit(RLIMIT_NOFILE, &limit) == 0 ? uint64_t(limit.rlim_cur) : 0;
    data.maxUdpDatagram = kMaxUdpPayload;
    return 0;
}

void LinuxSocketSource::Cleanup()
{
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
}

bool LinuxSocketSource::GetHostName(std::string& name)
{
    char buffer[128] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        return false;
    name = buffer;
    return true;
}

bool LinuxSocketSource::LookupHost(const std::string& name, std::vector<std::vector<uint8_t>>& addresses)
{
    addresses.clear();
    // A name server that never answers holds the lookup for the resolver's time-outs and
    // retries (10 s and more); a thread waiting on its socket does not hold the process.
    Addresses found;
    if (!DeadlineQuery<Addresses>::Run("getaddrinfo " + name, kOutsideQueryTimeout, [name] { return Lookup(name); },
                                       found))
        return false;
    addresses = found;
    return !addresses.empty();
}

bool LinuxSocketSource::GetComputerName(std::string& name)
{
    utsname names{};
    if (uname(&names) != 0)
        return false;
    name = names.nodename;
    return true;
}

bool LinuxSocketSource::GetUserName(std::string& name)
{
    const uid_t user = geteuid();
    auto child = std::make_shared<ChildQuery>();
    std::string found;
    if (!DeadlineQuery<std::string>::Run(
            "getpwuid " + std::to_string(user), kOutsideQueryTimeout, [user, child] { return LookupUser(user, child); },
            found, [child] { child->Abandon(); }) ||
        found.empty())
        return false;
    name = found;
    return true;
}
