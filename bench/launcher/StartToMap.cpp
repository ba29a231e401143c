// Starts a GUI program and reports, on one line, the milliseconds from the start until the X server maps
// its first top-level window, and the program's peak resident memory in KiB. The program is stopped
// settle_ms after the map.
//   bench_start_to_map SETTLE_MS PROGRAM [ARGUMENTS...]
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace
{
double Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int settle = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "%s: no display\n", argv[0]);
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    const double start = Now();
    const pid_t child = fork();
    if (child == 0)
    {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double mapped = -1;
    while (mapped < 0 && Now() - start < 30000)
    {
        while (XPending(display))
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && mapped < 0)
                mapped = Now() - start;
        }
        if (mapped >= 0)
            break;
        pollfd watch{ConnectionNumber(display), POLLIN, 0};
        poll(&watch, 1, 50);
        int status;
        if (waitpid(child, &status, WNOHANG) == child)
        {
            std::fprintf(stderr, "%s: the program ended before mapping a window\n", argv[0]);
            return 1;
        }
    }
    usleep(settle * 1000);
    kill(child, SIGTERM);
    int status;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::printf("%.1f %ld\n", mapped, usage.ru_maxrss);
    XCloseDisplay(display);
    return mapped < 0 ? 1 : 0;
}
