#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

int g_notesFd = -1;

std::string ReadAll(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Waits for the child to end, at most until `end`; true when it has ended (and is reaped).
bool WaitForChild(pid_t pid, int* wstatus, std::chrono::steady_clock::time_point end)
{
    // A descriptor that becomes readable when the child ends (glibc's wrapper lacks C linkage).
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        const pid_t done = waitpid(pid, wstatus, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            if (pidfd >= 0) close(pidfd);
            return false;
        }
        if (pidfd >= 0) {
            pollfd ended{pidfd, POLLIN, 0};
            poll(&ended, 1, static_cast<int>(left.count()));
        } else {
            // No process descriptors on this kernel: look again shortly.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (pidfd >= 0) close(pidfd);
    return true;
}

}  // namespace

void Note(const char* format, ...)
{
    char line[4096];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    if (n < 0) return;
    if (n > static_cast<int>(sizeof line) - 2) n = static_cast<int>(sizeof line) - 2;
    line[n++] = '\n';
    if (write(g_notesFd, line, static_cast<std::size_t>(n)) < 0) std::abort();
}

void NotingExit(int status)
{
    Note("exit(%d)", status);
}

ChildResult RunChild(const std::function<void()>& body)
{
    std::FILE* notes = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        g_notesFd = fileno(notes);
        dup2(fileno(err), 2);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    int wstatus = 0;
    const bool ended =
        WaitForChild(pid, &wstatus, std::chrono::steady_clock::now() + std::chrono::seconds(ChildBoundSeconds));
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &wstatus, 0);
    }
    ChildResult result;
    result.exited = WIFEXITED(wstatus);
    result.status = result.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
    result.notes = ReadAll(notes);
    result.err = ReadAll(err);
    if (!ended) {
        result.err += ChildKilledLine();
        ADD_FAILURE() << ChildKilledLine();
    }
    return result;
}
