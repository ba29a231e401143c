#pragma once

#include <wx/gdicmn.h>
#include <wx/window.h>

// What the X server says about a top-level window, rather than what the toolkit believes.
namespace XWindowState
{
// True when the window is mapped and viewable, after a round trip that lets pending requests land.
bool IsMapped(wxWindow* window);
// The window's rectangle on the root window.
wxRect Geometry(wxWindow* window);
// True when the X input focus is on the window or one of its descendants.
bool HasInputFocus(wxWindow* window);
} // namespace XWindowState
