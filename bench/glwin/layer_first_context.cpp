// Creates N windows through the layer as the system report does (default 1), reading the
// renderer of each newest context, and prints the last renderer.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <glwin/glwin.h>

int main(int argc, char** argv)
{
    const int windows = argc > 1 ? std::atoi(argv[1]) : 1;
    const char* renderer = nullptr;
    std::chrono::steady_clock::time_point firstDone;
    for (int i = 0; i < windows; ++i) {
        __glutCreateWindowWithExit("share_context\n", exit);
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (i == 0) firstDone = std::chrono::steady_clock::now();
    }
    std::printf("%s\n", renderer ? renderer : "(none)");
    if (windows > 1) {
        const std::chrono::duration<double, std::milli> rest = std::chrono::steady_clock::now() - firstDone;
        std::printf("per extra window: %.3f ms\n", rest.count() / (windows - 1));
    }
    return renderer ? 0 : 1;
}
