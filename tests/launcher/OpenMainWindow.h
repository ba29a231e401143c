#pragma once

#include "EventPump.h"
#include "MainWindow.h"
#include "ScratchCd.h"
#include "XWindowState.h"

// Builds the main window in the current (scratch) folder and destroys it at the end of the test.
struct OpenMainWindow
{
    OpenMainWindow() : window(new MainWindow(nullptr, "hidden"))
    {
        // Wait for the first paint: a map notice still queued would mark the window shown again after
        // a test has hidden it.
        window->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            painted = true;
            event.Skip();
        });
        PumpUntil([this] { return painted; });
    }
    ~OpenMainWindow()
    {
        window->Destroy();
        Pump();
    }
    MainWindow* operator->() const { return window; }
    MainWindow* window;
    bool painted = false;
};

// Delivers a button click with the given id to the main window, as a fixed button would.
inline void SendCommand(MainWindow* window, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}
