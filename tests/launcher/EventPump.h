#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

// Xlib's header defines macros that clash with the test framework; only XSync is needed.
extern "C" int XSync(struct _XDisplay* display, int discard);

#include <chrono>
#include <functional>

// Lets the toolkit deliver pending events and run idle work and deferred deletions. The round trip to the
// X server first makes sure that the events of everything asked so far (maps, unmaps) have arrived.
inline void Pump()
{
    for (int i = 0; i < 5; ++i)
    {
        XSync(wxGetX11Display(), 0);
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        while (loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

// Pumps until done() holds, for what the server does in its own time; false after five seconds.
inline bool PumpUntil(const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        Pump();
        wxMilliSleep(5);
    }
    return true;
}
