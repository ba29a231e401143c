#include "DisplayAnswers.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "DeadlineQuery.h"

namespace {

bool OpenAndAsk()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return true;  // refused at once: the layer says so itself, without waiting
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

}  // namespace

bool DisplayAnswers()
{
    // A server that takes the connection and never answers holds XOpenDisplay for good; the layer
    // would wait there with the report's GUI thread.
    const char* name = std::getenv("DISPLAY");
    bool answered = false;
    return DeadlineQuery<bool>::Run(std::string("X display answers ") + (name ? name : ""), kOutsideQueryTimeout,
                                    OpenAndAsk, answered) &&
           answered;
}
