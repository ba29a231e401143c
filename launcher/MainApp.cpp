#include "MainApp.h"
#include "LayerEventWatch.h"
#include "MainWindow.h"
#include "ToolkitSetup.h"

#include <wx/image.h>

#include "SystemReport.h"

bool MainApp::OnInit()
{
    // The base class would parse the command line and refuse unknown options; the launcher takes none.
    SetUpToolkit();
    wxImage::AddHandler(new wxJPEGHandler);
    new MainWindow(nullptr, "hidden");
    return true;
}

wxLayoutDirection MainApp::GetLayoutDirection() const
{
    return wxLayout_LeftToRight;
}

void MainApp::SystemReport(int count, char** vector, wxArrayString& lines)
{
    RunSystemReport(count, vector, lines);
    // The report may have opened the GL window layer's display connection.
    WatchLayerEvents();
}
