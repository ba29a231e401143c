#include "ToolkitSetup.h"

#include <wx/app.h>

void SetUpToolkit()
{
    // Removing a notebook page makes the accessibility bridge ask GTK for the tab of a widget that is
    // no longer a page, and GTK prints a critical line for each; the toolkit holds back that known
    // message, but only once the program allows it to filter GTK's log.
    wxApp::GTKAllowDiagnosticsControl();
}
