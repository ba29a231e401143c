#include "InputFocus.h"

#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <string>

namespace
{
// The xdg-activation token asked for as the window stepped aside; empty when there is none.
std::string& FocusToken()
{
    static std::string token;
    return token;
}

bool OnWayland()
{
    return GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default());
}
} // namespace

// Raising asks for the X input focus with the time of the user's last input. Without a window manager
// the server judges that request itself and drops it when the focus has moved since (to a secondary
// window closed after that input); the request then names the server's current time. A window manager
// decides itself: it is asked through _NET_ACTIVE_WINDOW with the server's current time, since a
// request with no time, or with an input's that came before the window was mapped, is one that a
// manager preventing focus stealing ignores. A Wayland compositor gives the focus for a token made
// from a user's input on the window: the one kept as it stepped aside, not one GTK would make now from
// no input of the window's at all.
void TakeInputFocus(wxTopLevelWindow* window)
{
    if (OnWayland() && !FocusToken().empty())
    {
        gdk_wayland_display_set_startup_notification_id(gdk_display_get_default(), FocusToken().c_str());
        FocusToken().clear();
    }
    window->Raise();
    GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return;
    gdk_window_focus(gdkWindow, gdk_x11_get_server_time(gdkWindow));
}

void PrepareToTakeFocusBack(wxTopLevelWindow* window)
{
    if (!OnWayland())
        return;
    // GTK's launch context makes the token from the seat's last input and the surface holding the keyboard;
    // the program it would be for only has to exist as an object.
    GdkAppLaunchContext* context = gdk_display_get_app_launch_context(gdk_display_get_default());
    GAppInfo* program = g_app_info_create_from_commandline("sglauncher", nullptr, G_APP_INFO_CREATE_NONE, nullptr);
    char* token = program ? g_app_launch_context_get_startup_notify_id(G_APP_LAUNCH_CONTEXT(context), program, nullptr)
                          : nullptr;
    FocusToken() = token ? token : "";
    g_free(token);
    if (program)
        g_object_unref(program);
    g_object_unref(context);
}

void KeepAsPlaced(wxTopLevelWindow* window, const wxSize& size)
{
    if (!OnWayland())
        return;
    gtk_widget_realize(window->GetHandle());
    // GTK asks a compositor to decorate a window that has no decorations of its own, and sway does.
    gdk_wayland_window_announce_csd(gtk_widget_get_window(window->GetHandle()));
    // A tiling compositor (sway) floats a window of one fixed size, in the middle of the screen.
    window->SetSizeHints(size, size);
}

bool MoveFocusOnTab(wxTopLevelWindow*, const wxKeyEvent&)
{
    // GTK moves the focus itself, skipping hidden buttons.
    return false;
}
