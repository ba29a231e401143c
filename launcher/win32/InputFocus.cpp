#include "InputFocus.h"

// wxMSW brings the window to the foreground; the system decides about the focus.
void TakeInputFocus(wxTopLevelWindow* window)
{
    window->Raise();
}
