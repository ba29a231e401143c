#include "XWindowState.h"

#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <dlfcn.h>

namespace
{
Display* Connection()
{
    return static_cast<Display*>(wxGetX11Display());
}

// The toolkit's native handle of a window is a GTK widget, whose X window comes through GDK. The toolkit
// has loaded both libraries; their headers are not needed for two calls.
Window XWindowOf(wxWindow* window)
{
    using WidgetWindow = void* (*)(void*);
    using WindowId = unsigned long (*)(void*);
    static const auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto windowId = reinterpret_cast<WindowId>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (!widgetWindow || !windowId || !window)
        return None;
    void* gdkWindow = widgetWindow(window->GetHandle());
    return gdkWindow ? windowId(gdkWindow) : None;
}
} // namespace

namespace XWindowState
{
bool IsMapped(wxWindow* window)
{
    const Window id = XWindowOf(window);
    if (id == None)
        return false;
    XSync(Connection(), False);
    XWindowAttributes attributes;
    return XGetWindowAttributes(Connection(), id, &attributes) && attributes.map_state == IsViewable;
}

wxRect Geometry(wxWindow* window)
{
    const Window id = XWindowOf(window);
    if (id == None)
        return wxRect();
    Display* display = Connection();
    XSync(display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, id, &attributes))
        return wxRect();
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, id, attributes.root, 0, 0, &x, &y, &child);
    return wxRect(x, y, attributes.width, attributes.height);
}

bool HasInputFocus(wxWindow* window)
{
    const Window id = XWindowOf(window);
    if (id == None)
        return false;
    Display* display = Connection();
    XSync(display, False);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // Walk up from the focus window: GTK puts the focus on the top-level window or a child of it.
    while (focus != None && focus != PointerRoot)
    {
        if (focus == id)
            return true;
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            return false;
        focus = parent;
    }
    return false;
}

void SendUserInput(wxWindow* window)
{
    Display* display = Connection();
    const wxRect where = Geometry(window);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    XTestFakeMotionEvent(display, -1, where.x + where.width / 2, where.y + where.height / 2, CurrentTime);
    XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XSync(display, False);
}

void GiveInputFocus(wxWindow* window)
{
    const Window id = XWindowOf(window);
    if (id == None)
        return;
    XSetInputFocus(Connection(), id, RevertToParent, CurrentTime);
    XSync(Connection(), False);
}

struct FocusWatch::Link
{
    Display* display = nullptr;
    Window window = None;
};

FocusWatch::FocusWatch(wxWindow* window) : m_link(new Link)
{
    m_link->window = XWindowOf(window);
    m_link->display = XOpenDisplay(DisplayString(Connection()));
    if (!m_link->display || m_link->window == None)
        return;
    // Event masks are kept per connection: this one leaves the toolkit's own selection alone.
    XSelectInput(m_link->display, m_link->window, FocusChangeMask);
    XSync(m_link->display, False);
}

FocusWatch::~FocusWatch()
{
    if (m_link->display)
        XCloseDisplay(m_link->display);
}

bool FocusWatch::Gained()
{
    Display* display = m_link->display;
    if (!display)
        return false;
    XSync(Connection(), False);
    XSync(display, False);
    XEvent event;
    while (XCheckTypedWindowEvent(display, m_link->window, FocusIn, &event))
    {
        // Pointer details only say where keys would go while the focus is on the root window.
        const int detail = event.xfocus.detail;
        if (detail != NotifyPointer && detail != NotifyPointerRoot && detail != NotifyDetailNone)
            m_gained = true;
    }
    return m_gained;
}
} // namespace XWindowState
