#include "InputFocus.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

// Raising asks for the X input focus with the time of the user's last input. Without a window manager
// the server judges that request itself and drops it when the focus has moved since (to a secondary
// window closed after that input); the request then names the server's current time. A window manager,
// when one runs, keeps the decision.
void TakeInputFocus(wxTopLevelWindow* window)
{
    window->Raise();
    GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return;
    if (gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(gdkWindow),
                                            gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW")))
        return;
    gdk_window_focus(gdkWindow, GDK_CURRENT_TIME);
}

bool MoveFocusOnTab(wxTopLevelWindow*, const wxKeyEvent&)
{
    // GTK moves the focus itself, skipping hidden buttons.
    return false;
}
