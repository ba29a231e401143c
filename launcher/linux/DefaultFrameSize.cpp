#include "DefaultFrameSize.h"

// GTK's own default (400 x 250) is far smaller than what Windows gives a new window: three quarters of
// the screen in each direction.
wxSize DefaultFrameSize()
{
    const wxSize screen = wxGetDisplaySize();
    return wxSize(screen.x * 3 / 4, screen.y * 3 / 4);
}
