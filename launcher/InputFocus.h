#pragma once

#include <wx/toplevel.h>

// Raises the window and gives it the keyboard focus of the display.
void TakeInputFocus(wxTopLevelWindow* window);

// Called as the window steps aside for a program: where the system gives the focus back to a window only
// with a token from a user's action, asks for one now, while the window still holds the user's input.
void PrepareToTakeFocusBack(wxTopLevelWindow* window);

// Where the system would frame a window that asks for none (a compositor that decorates any client that
// does not draw its own frame) or tile it to another size, tells it that the window draws its own frame and
// has this size only; called whenever the window is placed, first before it is shown.
void KeepAsPlaced(wxTopLevelWindow* window, const wxSize& size);

// Tab and Shift+Tab move the keyboard focus to the next or previous child that can take it, in the order the
// children were made, where the toolkit does not do so itself for a frame without a panel. Returns whether
// the key was used.
bool MoveFocusOnTab(wxTopLevelWindow* window, const wxKeyEvent& event);
