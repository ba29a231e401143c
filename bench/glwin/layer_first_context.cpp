// Creates N windows through the layer as the system report does (default 1), reading the
// renderer of each newest context, and prints the last renderer. With --split, the connection
// and the share-context window that comes with it are opened first (by glutInit) and timed
// apart from the first application window.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <glwin/glwin.h>

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const bool split = argc > 1 && std::strcmp(argv[1], "--split") == 0;
    if (split) {
        --argc;
        ++argv;
    }
    const int windows = argc > 1 ? std::atoi(argv[1]) : 1;
    const char* renderer = nullptr;
    const auto start = std::chrono::steady_clock::now();
    if (split) {
        int count = 1;
        char name[] = "bench";
        char* arguments[] = {name, nullptr};
        glutInit(&count, arguments);
        std::printf("connection and share-context window: %.3f ms\n", MillisecondsSince(start));
    }
    const auto first = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point firstDone;
    for (int i = 0; i < windows; ++i) {
        __glutCreateWindowWithExit("share_context\n", exit);
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (i == 0) firstDone = std::chrono::steady_clock::now();
    }
    if (split) {
        std::printf("first window to its current context: %.3f ms\n",
                    std::chrono::duration<double, std::milli>(firstDone - first).count());
        std::printf("start to first context: %.3f ms\n",
                    std::chrono::duration<double, std::milli>(firstDone - start).count());
    }
    std::printf("%s\n", renderer ? renderer : "(none)");
    if (windows > 1) {
        const std::chrono::duration<double, std::milli> rest = std::chrono::steady_clock::now() - firstDone;
        std::printf("per extra window: %.3f ms\n", rest.count() / (windows - 1));
    }
    return renderer ? 0 : 1;
}
