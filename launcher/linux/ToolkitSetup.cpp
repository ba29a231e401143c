#include "ToolkitSetup.h"

#include <wx/app.h>

#include <gdk/gdk.h>
#include <pango/pangocairo.h>

#include <cstdlib>

void EnterProgramFolder()
{
    // The launcher is started in its own folder.
}

void UseCallersConsole()
{
    // Standard output is the caller's already.
}

void ChooseDisplayBackend()
{
    // A Wayland session's XWayland first: there the window is centred, unframed, out of the task bar and
    // given the focus back after a demo, as on X11; a native Wayland client can have none of these. A
    // session without an X server gets the native window; the user's GDK_BACKEND still comes first.
    gdk_set_allowed_backends("x11,wayland,*");
}

void SetUpToolkit()
{
    // Removing a notebook page makes the accessibility bridge ask GTK for the tab of a widget that is
    // no longer a page, and GTK prints a critical line for each; the toolkit holds back that known
    // message, but only once the program allows it to filter GTK's log.
    wxApp::GTKAllowDiagnosticsControl();
}

void StartFontSetUp()
{
    // The text library reads the font configuration on a thread of its own once the GUI thread's font map
    // exists, and the toolkit measures its labels with that same map: made here, it is ready well before
    // the first button.
    pango_cairo_font_map_get_default();
}

void EndProcessNow(int status)
{
    std::_Exit(status);
}
