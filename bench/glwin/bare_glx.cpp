// The floor: N unmapped windows with their own current contexts, made with GLX directly for
// the layer's display mode 0 (single-buffered RGBA, 8 bits per component).
#include <X11/Xlib.h>
#include <GL/glx.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int windows = argc > 1 ? std::atoi(argv[1]) : 1;
    const auto start = std::chrono::steady_clock::now();
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const int screen = DefaultScreen(display);
    const int attributes[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE,
                              GLX_RGBA_BIT, GLX_DOUBLEBUFFER, False, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                              GLX_BLUE_SIZE, 8, None};
    const char* renderer = nullptr;
    std::chrono::steady_clock::time_point firstDone;
    for (int i = 0; i < windows; ++i) {
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(display, screen, attributes, &count);
        if (!configs || count < 1) return 1;
        XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[0]);
        XSetWindowAttributes wa{};
        wa.colormap = XCreateColormap(display, RootWindow(display, screen), visual->visual, AllocNone);
        Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, 300, 300, 0, visual->depth,
                                      InputOutput, visual->visual, CWColormap, &wa);
        GLXWindow drawable = glXCreateWindow(display, configs[0], window, nullptr);
        GLXContext context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
        glXMakeContextCurrent(display, drawable, drawable, context);
        glDrawBuffer(GL_FRONT);
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        XFree(visual);
        XFree(configs);
        if (i == 0) firstDone = std::chrono::steady_clock::now();
    }
    std::printf("start to first context: %.3f ms\n",
                std::chrono::duration<double, std::milli>(firstDone - start).count());
    std::printf("%s\n", renderer ? renderer : "(none)");
    if (windows > 1) {
        const std::chrono::duration<double, std::milli> rest = std::chrono::steady_clock::now() - firstDone;
        std::printf("per extra window: %.3f ms\n", rest.count() / (windows - 1));
    }
    return renderer ? 0 : 1;
}
