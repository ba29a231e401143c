// Creates N windows through the layer as the system report does (default 1), reading the
// renderer of each newest context, and prints the last renderer.
#include <cstdio>
#include <cstdlib>

#include <glwin/glwin.h>

int main(int argc, char** argv)
{
    const int windows = argc > 1 ? std::atoi(argv[1]) : 1;
    const char* renderer = nullptr;
    for (int i = 0; i < windows; ++i) {
        __glutCreateWindowWithExit("share_context\n", exit);
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    }
    std::printf("%s\n", renderer ? renderer : "(none)");
    return renderer ? 0 : 1;
}
