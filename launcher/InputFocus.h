#pragma once

#include <wx/toplevel.h>

// Raises the window and gives it the keyboard focus of the display.
void TakeInputFocus(wxTopLevelWindow* window);
