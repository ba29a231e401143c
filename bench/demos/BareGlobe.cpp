// The floor for demo_mars's frame rate: the same scene, window size, pixel format kind and frame end,
// drawn by a bare GLX loop with no windowing layer in between.
//   bench_bare_globe --seconds N
#include <X11/Xlib.h>
#include <GL/glx.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameCounter.h"
#include "GlobeScene.h"
#include "MarsTexture.h"

int main(int argc, char** argv)
{
    const int seconds = (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) ? std::atoi(argv[2]) : 0;
    if (seconds < 1)
    {
        std::fprintf(stderr, "usage: bench_bare_globe --seconds N\n");
        return 2;
    }
    MarsTexture texture;
    std::string error;
    const std::string picture = MarsTexture::FindPicture(argv[0]);
    if (!texture.LoadPicture(picture, &error))
        std::fprintf(stderr, "bench_bare_globe: %s: %s\n", picture.c_str(), error.c_str());

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const int screen = DefaultScreen(display);
    // As the demo asks the layer: RGBA, single-buffered, with a depth buffer.
    const int attributes[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE,
                              GLX_RGBA_BIT, GLX_DOUBLEBUFFER, False, GLX_DEPTH_SIZE, 16, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, screen, attributes, &count);
    if (!configs || count == 0)
        return 1;
    XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[0]);
    const Window root = RootWindow(display, screen);
    XSetWindowAttributes windowAttributes{};
    windowAttributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    windowAttributes.event_mask = StructureNotifyMask | ExposureMask;
    const Window window = XCreateWindow(display, root, 0, 0, 640, 480, 0, visual->depth, InputOutput,
                                        visual->visual, CWColormap | CWEventMask, &windowAttributes);
    XStoreName(display, window, "bare globe");
    const GLXWindow drawable = glXCreateWindow(display, configs[0], window, nullptr);
    const GLXContext context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    XMapWindow(display, window);
    for (XEvent event;;)
    {
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            break;
    }
    glXMakeContextCurrent(display, drawable, drawable, context);
    glDrawBuffer(GL_FRONT);
    glReadBuffer(GL_FRONT);

    GlobeScene scene(texture);
    scene.Setup();
    scene.Resize(640, 480);
    FrameCounter frames;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    auto last = start;
    double spin = 0.0;
    for (auto now = start; now < end; now = std::chrono::steady_clock::now())
    {
        // Events are read as any loop must, so the comparison with the layer's loop is fair.
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
        }
        spin = std::fmod(spin + 20.0 * std::chrono::duration<double>(now - last).count(), 360.0);
        last = now;
        scene.Begin(4.0, 15.0);
        scene.DrawMars(spin);
        scene.Finish();
        frames.Tick();
    }
    frames.Report(stdout);
    glXMakeContextCurrent(display, None, None, nullptr);
    glXDestroyContext(display, context);
    glXDestroyWindow(display, drawable);
    XDestroyWindow(display, window);
    XFree(visual);
    XFree(configs);
    XCloseDisplay(display);
    return 0;
}
