#include "MainApp.h"
#include "LayerEventWatch.h"
#include "MainWindow.h"
#include "ToolkitSetup.h"

#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/thread.h>

#include "DeadlineQuery.h"
#include "SystemReport.h"

bool MainApp::OnInit()
{
    // The base class would parse the command line and refuse unknown options; the launcher takes none.
    SetUpToolkit();
    // A report waits up to its deadlines on shares, name servers and the display that do not
    // answer: the windows are painted and Escape is answered meanwhile.
    WhileWaitingOutside() = [] {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop && wxIsMainThread())
            loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    };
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
    // The report runs on this thread only and cannot be entered again from events handled while
    // it waits.
    if (m_reporting)
        return;
    m_reporting = true;
    try
    {
        RunSystemReport(count, vector, lines);
    }
    catch (...)
    {
        m_reporting = false;
        throw;
    }
    m_reporting = false;
    // The report may have opened the GL window layer's display connection.
    WatchLayerEvents();
}
