#include "X11Platform.h"
#include "../GlEntryPoints.h"

#include <X11/Xlib.h>
#include <GL/glx.h>
#include <poll.h>
#include <time.h>

#include "../EventHandler.h"

namespace glwin {

namespace {

// The error handler is one for the whole process, and other code (a toolkit) may own other
// connections: only errors of this trap's connection, from requests made while it lives, are
// its own; everything else goes on to the handler that was there before.
ErrorTrap* g_innermostTrap = nullptr;

int TrapError(Display* display, XErrorEvent* event)
{
    for (ErrorTrap* trap = g_innermostTrap; trap; trap = trap->Outer()) {
        if (trap->Claims(display, event->serial)) {
            trap->Record(event->error_code);
            return 0;
        }
    }
    ErrorTrap* outermost = g_innermostTrap;
    while (outermost && outermost->Outer()) outermost = outermost->Outer();
    auto previous = outermost ? reinterpret_cast<int (*)(Display*, XErrorEvent*)>(outermost->PreviousHandler())
                              : nullptr;
    return previous ? previous(display, event) : 0;
}

}  // namespace

ErrorTrap::ErrorTrap(_XDisplay* display)
    : display_(display), start_(NextRequest(display)), outer_(g_innermostTrap)
{
    auto previous = XSetErrorHandler(TrapError);
    previous_ = reinterpret_cast<void (*)()>(previous == TrapError ? nullptr : previous);
    g_innermostTrap = this;
}

ErrorTrap::~ErrorTrap()
{
    // Errors of the trapped requests still on their way are collected before letting go.
    XSync(display_, False);
    g_innermostTrap = outer_;
    if (!outer_) XSetErrorHandler(reinterpret_cast<int (*)(Display*, XErrorEvent*)>(previous_));
}

bool ErrorTrap::Failed()
{
    XSync(display_, False);
    return error_ != 0;
}

bool ErrorTrap::Claims(_XDisplay* display, unsigned long serial) const
{
    return display == display_ && serial >= start_;
}

bool X11Platform::OpenConnection(const char* displayName)
{
    if (display_) return true;
    display_ = XOpenDisplay(displayName);
    // A server still closing this process's previous connection can refuse a new one for a moment.
    for (int retry = 0; !display_ && retry < 5; ++retry) {
        const timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        display_ = XOpenDisplay(displayName);
    }
    if (!display_) return false;
    screen_ = DefaultScreen(display_);
    int errorBase = 0, eventBase = 0;
    // Without the GL libraries the display counts as one without GLX.
    if (Gl() && Gl()->QueryExtension(display_, &errorBase, &eventBase))
        configs_ = Gl()->GetFBConfigs(display_, screen_, &configCount_);
    if (!configs_) configCount_ = 0;
    deleteWindowAtom_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    protocolsAtom_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    return true;
}

const char* X11Platform::DisplayName(const char* displayName)
{
    return XDisplayName(displayName);
}

int X11Platform::ScreenWidth()
{
    return display_ ? DisplayWidth(display_, screen_) : 0;
}

int X11Platform::ScreenHeight()
{
    return display_ ? DisplayHeight(display_, screen_) : 0;
}

int X11Platform::EventFileDescriptor()
{
    return display_ ? ConnectionNumber(display_) : -1;
}

void X11Platform::DispatchPendingEvents()
{
    if (!display_) return;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        TranslateEvent(&event);
    }
}

namespace {

unsigned HeldFlags(unsigned state)
{
    unsigned flags = 0;
    if (state & Button1Mask) flags |= MK_LBUTTON;
    if (state & Button2Mask) flags |= MK_MBUTTON;
    if (state & Button3Mask) flags |= MK_RBUTTON;
    if (state & ShiftMask) flags |= MK_SHIFT;
    if (state & ControlMask) flags |= MK_CONTROL;
    return flags;
}

// Client coordinates travel as signed 16-bit values.
int Coordinate(int value)
{
    return static_cast<std::int16_t>(value);
}

}  // namespace

void X11Platform::TranslateEvent(const void* raw)
{
    const XEvent& event = *static_cast<const XEvent*>(raw);
    LayerMessage message;
    const NativeWindow window = event.xany.window;
    switch (event.type) {
    case ConfigureNotify:
        message.kind = MessageKind::Size;
        message.width = event.xconfigure.width;
        message.height = event.xconfigure.height;
        break;
    case Expose:
        if (event.xexpose.count != 0) return;
        message.kind = MessageKind::Paint;
        break;
    case MapNotify:
        message.kind = MessageKind::Activate;
        message.minimised = false;
        break;
    case UnmapNotify:
        message.kind = MessageKind::Activate;
        message.minimised = true;
        break;
    case FocusIn:
    case FocusOut:
        // Only the window that really gains or loses the focus: not the one under the pointer told
        // along with it, nor the windows between the old and the new focus.
        if (event.xfocus.detail != NotifyAncestor && event.xfocus.detail != NotifyInferior &&
            event.xfocus.detail != NotifyNonlinear)
            return;
        message.kind = event.type == FocusIn ? MessageKind::SetFocus : MessageKind::KillFocus;
        break;
    case ClientMessage:
        if (event.xclient.message_type != protocolsAtom_ ||
            static_cast<unsigned long>(event.xclient.data.l[0]) != deleteWindowAtom_)
            return;
        message.kind = MessageKind::Close;
        break;
    case KeyPress:
    case KeyRelease:
        message.kind = MessageKind::Key;
        break;
    case MotionNotify:
        message.kind = MessageKind::MouseMove;
        message.x = Coordinate(event.xmotion.x);
        message.y = Coordinate(event.xmotion.y);
        message.buttons = HeldFlags(event.xmotion.state);
        break;
    case ButtonPress:
    case ButtonRelease: {
        const unsigned button = event.xbutton.button;
        if (button == Button4 || button == Button5) {
            if (event.type == ButtonRelease) return;
            const int distance = button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
            message.kind = MessageKind::Wheel;
            message.wheelWord = (static_cast<unsigned>(static_cast<std::uint16_t>(distance)) << 16) |
                                HeldFlags(event.xbutton.state);
            break;
        }
        if (button < Button1 || button > Button3) return;
        message.kind = event.type == ButtonPress ? MessageKind::ButtonDown : MessageKind::ButtonUp;
        message.button = static_cast<int>(button - Button1);
        message.x = Coordinate(event.xbutton.x);
        message.y = Coordinate(event.xbutton.y);
        break;
    }
    default:
        return;
    }
    LayerWindowProc(window, message);
}

bool X11Platform::EventsPending()
{
    return display_ && XPending(display_) > 0;
}

void X11Platform::WaitForEvents(int milliseconds)
{
    if (!display_) return;
    XFlush(display_);
    if (XEventsQueued(display_, QueuedAlready) > 0) return;
    pollfd watched{ConnectionNumber(display_), POLLIN, 0};
    poll(&watched, 1, milliseconds < 0 ? -1 : milliseconds);
}

void X11Platform::PerformanceCounter(std::int64_t* count, std::int64_t* frequency)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    *count = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    *frequency = 1000000000;
}

Platform& DefaultPlatform()
{
    static X11Platform* platform = new X11Platform;
    return *platform;
}

}  // namespace glwin
