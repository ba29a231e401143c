#pragma once

#include <wx/toplevel.h>

// Raises the window and gives it the keyboard focus of the display.
void TakeInputFocus(wxTopLevelWindow* window);

// Tab and Shift+Tab move the keyboard focus to the next or previous child that can take it, in the order the
// children were made, where the toolkit does not do so itself for a frame without a panel. Returns whether
// the key was used.
bool MoveFocusOnTab(wxTopLevelWindow* window, const wxKeyEvent& event);
