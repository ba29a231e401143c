#include "ChildQuery.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

void ChildQuery::Abandon()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_abandoned = true;
    if (m_pid > 0)
        kill(m_pid, SIGKILL);
}

bool ChildQuery::Run(const std::shared_ptr<ChildQuery>& query, const std::function<void(int out)>& work, void* answer,
                     size_t size)
{
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        // Nothing else stays open, so that a child stuck on a share holds no output or connection.
        const int out = channel[1];
        const bool below = out == 0 || syscall(SYS_close_range, 0u, unsigned(out - 1), 0u) == 0;
        if (!below || syscall(SYS_close_range, unsigned(out + 1), ~0u, 0u) != 0) {
            for (int fd = 0; fd < 4096; ++fd) {
                if (fd != out)
                    close(fd);
            }
        }
        work(out);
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
    size_t got = 0;
    while (got < size) {
        const ssize_t count = read(channel[0], static_cast<char*>(answer) + got, size - got);
        if (count > 0)
            got += size_t(count);
        else if (count == 0 || errno != EINTR)
            break;
    }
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
