#include "ChildQuery.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Longer than any path, device name or number a query is asked about.
const size_t kMaxArgument = 8192;

std::vector<ChildQuery::Work>& Registry()
{
    static std::vector<ChildQuery::Work> works;
    return works;
}

std::atomic<int> g_control{-1};   // this process's end of the helper's socket
std::atomic<pid_t> g_helper{0};

// Older C libraries (glibc 2.31) name no close_range; the kernel's number is the same on every
// architecture, and a kernel without the call answers ENOSYS, where the loop below takes over.
#ifndef SYS_close_range
#define SYS_close_range 436
#endif

// Nothing else stays open, so that a child stuck on a share holds no output or connection.
void CloseAllBut(int kept)
{
    const bool below = kept == 0 || syscall(SYS_close_range, 0u, unsigned(kept - 1), 0u) == 0;
    if (!below || syscall(SYS_close_range, unsigned(kept + 1), ~0u, 0u) != 0) {
        for (int fd = 0; fd < 4096; ++fd) {
            if (fd != kept)
                close(fd);
        }
    }
}

// Takes one request: a work's number and its argument, with the socket its answer goes to.
// Negative once the program has ended; 0 for a request that cannot be run.
int Receive(int control, uint32_t& index, std::string& argument, int& socket)
{
    char buffer[sizeof(uint32_t) + kMaxArgument];
    iovec part{buffer, sizeof buffer};
    alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = space;
    message.msg_controllen = sizeof space;
    const ssize_t got = recvmsg(control, &message, MSG_CMSG_CLOEXEC);
    if (got < 0)
        return errno == EINTR || errno == EAGAIN ? 0 : -1;
    if (got == 0)
        return -1;
    socket = -1;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS &&
            header->cmsg_len == CMSG_LEN(sizeof(int)))
            std::memcpy(&socket, CMSG_DATA(header), sizeof socket);
    }
    if (socket < 0)
        return 0;
    if (size_t(got) < sizeof index || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0) {
        close(socket);
        return 0;
    }
    std::memcpy(&index, buffer, sizeof index);
    if (index >= Registry().size()) {
        close(socket);
        return 0;
    }
    argument.assign(buffer + sizeof index, size_t(got) - sizeof index);
    return 1;
}

// The helper: runs each request on a thread of its own and writes the answer to the asker's
// socket. A thread costs far less than a process; one stuck on a share holds up only this
// process, which nobody waits for, and ends with it when the program ends.
[[noreturn]] void Serve(int control)
{
    CloseAllBut(control);
    // The standard numbers stay taken, so that no answer's socket gets one that a library may
    // write a message to.
    for (int fd = 0; fd < 3; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) != fd)
            fcntl(control, F_DUPFD, 0);
    }
    // An asker that has given up has closed its end; the answer written to it is dropped.
    signal(SIGPIPE, SIG_IGN);
    for (;;) {
        uint32_t index = 0;
        std::string argument;
        int socket = -1;
        const int received = Receive(control, index, argument, socket);
        if (received < 0)
            break;
        if (received == 0)
            continue;
        try {
            std::thread([index, argument, socket] {
                Registry()[index](argument, socket);
                close(socket);
            }).detach();
        } catch (const std::system_error&) {
            // The asker reads the end of its answer at once.
            close(socket);
        }
    }
    _exit(0);
}

// Reads the answer until size bytes or the end.
size_t ReadAnswer(int from, void* answer, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t count = read(from, static_cast<char*>(answer) + got, size - got);
        if (count > 0)
            got += size_t(count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    return got;
}

}  // namespace

bool ChildQuery::Register(Work work)
{
    Registry().push_back(work);
    return true;
}

void ChildQuery::StartHelper()
{
    if (g_control.load() >= 0)
        return;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0)
        Serve(ends[1]);
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return;
    }
    g_helper = pid;
    g_control = ends[0];
}

void ChildQuery::StopHelper()
{
    const int control = g_control.exchange(-1);
    const pid_t helper = g_helper.exchange(0);
    // Shut, not closed: a query that has just read the number sends to a socket that refuses it
    // (and then forks itself) rather than to another descriptor that took the number.
    if (control >= 0)
        shutdown(control, SHUT_RDWR);
    if (helper > 0) {
        while (waitpid(helper, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

pid_t ChildQuery::HelperProcess()
{
    return g_helper.load();
}

void ChildQuery::Abandon()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_abandoned = true;
    if (m_pid > 0)
        kill(m_pid, SIGKILL);
    // The read here ends at once; the helper's thread finishes alone.
    if (m_socket >= 0)
        shutdown(m_socket, SHUT_RDWR);
}

bool ChildQuery::Run(const std::shared_ptr<ChildQuery>& query, Work work, const std::string& argument, void* answer,
                     size_t size)
{
    bool asked = false;
    bool answered = RunByHelper(query, work, argument, answer, size, asked);
    if (!asked)
        answered = RunByFork(query, work, argument, answer, size);
    // A quick answer may have come in just as the query was given up.
    std::lock_guard<std::mutex> lock(query->m_mutex);
    return answered && !query->m_abandoned;
}

bool ChildQuery::RunByHelper(const std::shared_ptr<ChildQuery>& query, Work work, const std::string& argument,
                             void* answer, size_t size, bool& asked)
{
    asked = false;
    const int control = g_control.load();
    if (control < 0)
        return false;
    const std::vector<Work>& works = Registry();
    const auto found = std::find(works.begin(), works.end(), work);
    if (found == works.end() || argument.size() > kMaxArgument)
        return false;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    const uint32_t index = uint32_t(found - works.begin());
    std::string request(reinterpret_cast<const char*>(&index), sizeof index);
    request += argument;
    iovec part{&request[0], request.size()};
    alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = space;
    message.msg_controllen = sizeof space;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &ends[1], sizeof(int));
    ssize_t sent;
    do
        sent = sendmsg(control, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    close(ends[1]);
    if (sent != ssize_t(request.size())) {
        close(ends[0]);
        return false;
    }
    asked = true;
    {
        std::lock_guard<std::mutex> lock(query->m_mutex);
        query->m_socket = ends[0];
        if (query->m_abandoned)
            shutdown(ends[0], SHUT_RDWR);
    }
    const size_t got = ReadAnswer(ends[0], answer, size);
    {
        std::lock_guard<std::mutex> lock(query->m_mutex);
        query->m_socket = -1;
    }
    close(ends[0]);
    return got == size;
}

bool ChildQuery::RunByFork(const std::shared_ptr<ChildQuery>& query, Work work, const std::string& argument,
                           void* answer, size_t size)
{
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        CloseAllBut(channel[1]);
        work(argument, channel[1]);
        _exit(0);
    }
    close(channel[1]);
    if (pid < 0) {
        close(channel[0]);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(query->m_mutex);
        query->m_pid = pid;
        if (query->m_abandoned)
            kill(pid, SIGKILL);
    }
    const size_t got = ReadAnswer(channel[0], answer, size);
    close(channel[0]);
    {
        // Not killed once it may be reaped: its number could then be another process's.
        std::lock_guard<std::mutex> lock(query->m_mutex);
        query->m_pid = 0;
    }
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return got == size;
}

bool WriteAnswer(int out, const void* answer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t written = write(out, static_cast<const char*>(answer) + done, size - done);
        if (written > 0)
            done += size_t(written);
        else if (written < 0 && errno != EINTR)
            return false;
    }
    return true;
}
