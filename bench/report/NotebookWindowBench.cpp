// From the configuration command to the Operating System tab shown on screen, with the real
// report: the first opening of a run (its aggregates are built then) and later openings.
#include "CommandIds.h"
#include "MainApp.h"
#include "MainWindow.h"
#include "NotebookWindow.h"
#include "SystemReport.h"

#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(MainApp);

namespace
{
MainWindow* mainWindow = nullptr;

void Pump()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop->Pending())
        loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// Runs the command and waits until the first tab's text is on screen.
void OpenAndShow(benchmark::State& state)
{
    wxCommandEvent command(wxEVT_BUTTON, ID_SYSTEM_CONFIG);
    mainWindow->ProcessWindowEvent(command);
    NotebookWindow* window = mainWindow->m_notebookWindow;
    auto* book = dynamic_cast<wxNotebook*>(window->FindWindow(ID_NOTEBOOK));
    wxWindow* page = book->GetPage(0);
    while (!page->IsShownOnScreen())
        Pump();
    Pump();
    if (book->GetSelection() != 0 || dynamic_cast<wxTextCtrl*>(page)->IsEmpty())
        state.SkipWithError("Operating System tab not shown");
}

void Close()
{
    wxKeyEvent escape(wxEVT_CHAR);
    escape.m_keyCode = WXK_ESCAPE;
    mainWindow->m_notebookWindow->ProcessWindowEvent(escape);
    Pump();
}

void FirstOpening(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        SystemReport::Replace(std::make_unique<SystemReport>());
        state.ResumeTiming();
        OpenAndShow(state);
        state.PauseTiming();
        Close();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstOpening)->Unit(benchmark::kMillisecond)->Iterations(10);

void LaterOpening(benchmark::State& state)
{
    OpenAndShow(state);
    Close();
    for (auto _ : state)
    {
        OpenAndShow(state);
        state.PauseTiming();
        Close();
        state.ResumeTiming();
    }
}
BENCHMARK(LaterOpening)->Unit(benchmark::kMillisecond)->Iterations(20);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (std::getenv("DISPLAY") == nullptr)
    {
        std::fputs("needs DISPLAY\n", stderr);
        return 1;
    }
    if (!wxEntryStart(argc, argv))
        return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        mainWindow = new MainWindow(nullptr, "hidden");
        Pump();
        benchmark::RunSpecifiedBenchmarks();
        mainWindow->Destroy();
        Pump();
    }
    SystemReport::Replace(nullptr);
    wxEntryCleanup();
    return 0;
}
