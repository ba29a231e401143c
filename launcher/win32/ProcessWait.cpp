#include "ProcessWait.h"

#include <wx/app.h>
#include <wx/utils.h>

namespace
{
// Hands the launcher's own messages on while it waits: paint and the GL window layer's messages
// are dispatched as in the main loop.
void DispatchMessages()
{
    if (wxTheApp != nullptr)
        wxTheApp->Yield(true);
}
}

int WaitForProcess(HANDLE process)
{
    // Clicks and keys meant for the hidden launcher must not pile up and act once the program ends.
    wxWindowDisabler disabler;
    DWORD code = 0;
    for (;;)
    {
        const DWORD woke = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0)
            break;
        if (woke == WAIT_OBJECT_0 + 1)
        {
            DispatchMessages();
            continue;
        }
        // The handle cannot be waited on (a failed wait is no end of the program): its exit code
        // is asked for now and then instead, until it is no longer STILL_ACTIVE, and when even that
        // cannot be read the status is unknown.
        for (;;)
        {
            if (!GetExitCodeProcess(process, &code))
                return -1;
            if (code != STILL_ACTIVE)
                return static_cast<int>(code);
            if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0)
                DispatchMessages();
        }
    }
    if (!GetExitCodeProcess(process, &code))
        return -1;
    return static_cast<int>(code);
}
