#include "DemoDisplay.h"

#include "DeadlineQuery.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <cstdlib>
#include <string>

bool DemosHaveDisplay()
{
    if (GDK_IS_X11_DISPLAY(gdk_display_get_default()))
        return true;
    // A native Wayland window: the demos need the session's XWayland, when it has one.
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    const auto open = [] {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        XCloseDisplay(display);
        return true;
    };
    bool opened = false;
    return DeadlineQuery<bool>::Run(std::string("X display for the demos ") + name, kOutsideQueryTimeout, open, opened) &&
           opened;
}
