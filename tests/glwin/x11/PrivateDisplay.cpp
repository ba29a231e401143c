#include "PrivateDisplay.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// A server that has not said its display number by then is taken for one that will not start.
const int StartBoundMilliseconds = 20000;

}  // namespace

PrivateDisplay::PrivateDisplay()
{
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        // Its notes on display numbers already in use would only hide a test's own output.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string fd = std::to_string(fds[1]);
        // No reset when the test's children disconnect: a switched mode stays for the test to see.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", "+extension", "GLX", "+extension", "RANDR", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char number[16] = {};
    std::size_t got = 0;
    pollfd readable{fds[0], POLLIN, 0};
    while (pid_ > 0 && got < sizeof number - 1 && poll(&readable, 1, StartBoundMilliseconds) == 1) {
        const ssize_t n = read(fds[0], number + got, sizeof number - 1 - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
        if (std::memchr(number, '\n', got)) break;
    }
    close(fds[0]);
    if (!std::memchr(number, '\n', got)) return;
    const std::string name = ":" + std::string(number, std::strcspn(number, "\n"));
    probe_ = XOpenDisplay(name.c_str());
    if (probe_) name_ = name;
}

PrivateDisplay::~PrivateDisplay()
{
    if (probe_) XCloseDisplay(probe_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

ChildResult PrivateDisplay::RunChild(const std::function<void()>& body) const
{
    const std::string name = name_;
    return ::RunChild([&name, &body] {
        setenv("DISPLAY", name.c_str(), 1);
        body();
    });
}
