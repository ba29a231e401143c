#include "InputFocus.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

// Raising asks for the X input focus with the time of the user's last input. Without a window manager
// the server judges that request itself and drops it when the focus has moved since (to a secondary
// window closed after that input); the request then names the server's current time. A window manager
// decides itself: it is asked through _NET_ACTIVE_WINDOW with the server's current time, since a
// request with no time, or with an input's that came before the window was mapped, is one that a
// manager preventing focus stealing ignores.
void TakeInputFocus(wxTopLevelWindow* window)
{
    window->Raise();
    GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return;
    gdk_window_focus(gdkWindow, gdk_x11_get_server_time(gdkWindow));
}

bool MoveFocusOnTab(wxTopLevelWindow*, const wxKeyEvent&)
{
    // GTK moves the focus itself, skipping hidden buttons.
    return false;
}
