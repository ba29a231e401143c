#include "DefaultFrameSize.h"

// The toolkit gives a top-level window created without a size 400 x 250 on every platform (it never
// passes the system's default), far smaller than what Windows gives a new window: three quarters of
// the screen in each direction.
wxSize DefaultFrameSize()
{
    const wxSize screen = wxGetDisplaySize();
    return wxSize(screen.x * 3 / 4, screen.y * 3 / 4);
}
