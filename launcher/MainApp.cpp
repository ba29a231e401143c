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

bool MainApp::SystemReport(int count, char** vector, wxArrayString& lines)
{
    // The report runs on this thread only and cannot be entered again from events handled while
    // it waits.
    if (m_reporting)
        return false;
    m_reporting = true;
    try
    {
        RunSystemReport(count, vector, lines);
    }
    catch (...)
    {
        ReportEnded();
        throw;
    }
    ReportEnded();
    // The report may have opened the GL window layer's display connection.
    WatchLayerEvents();
    return true;
}

void MainApp::AfterReport(std::function<void()> action)
{
    if (m_reporting)
        m_afterReport.push_back(std::move(action));
    else
        action();
}

void MainApp::ReportEnded()
{
    m_reporting = false;
    // Not run here: the caller of the report still has its lines to use.
    for (std::function<void()>& action : m_afterReport)
        CallAfter([this, action = std::move(action)] { AfterReport(action); });
    m_afterReport.clear();
}
