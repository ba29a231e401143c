#pragma once

#include <wx/gdicmn.h>
#include <wx/window.h>

#include <memory>

// What the X server says about a top-level window, rather than what the toolkit believes.
namespace XWindowState
{
// True when the window is mapped and viewable, after a round trip that lets pending requests land.
bool IsMapped(wxWindow* window);
// The window's rectangle on the root window.
wxRect Geometry(wxWindow* window);
// True when the X input focus is on the window or one of its descendants.
bool HasInputFocus(wxWindow* window);
// A key press and release of Shift with the pointer over the window, as real input through the server,
// whose time the toolkit keeps as the user's last input.
void SendUserInput(wxWindow* window);
// Moves the X input focus to the window at the server's current time, as a window manager or another
// program can.
void GiveInputFocus(wxWindow* window);

// Watches, over a display connection of its own, for the server giving the window (or a child) the X
// input focus. What it saw holds even when another program on the same display takes the focus again
// before the check, as parallel tests do.
class FocusWatch
{
public:
    explicit FocusWatch(wxWindow* window);
    ~FocusWatch();
    // True once the focus has come to the window since the watch began.
    bool Gained();

private:
    struct Link;
    std::unique_ptr<Link> m_link;
    bool m_gained = false;
};
} // namespace XWindowState
