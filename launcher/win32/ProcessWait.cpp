#include "ProcessWait.h"

#include <wx/app.h>
#include <wx/utils.h>

int WaitForProcess(HANDLE process)
{
    // Clicks and keys meant for the hidden launcher must not pile up and act once the program ends.
    wxWindowDisabler disabler;
    for (;;)
    {
        const DWORD woke = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
        if (woke != WAIT_OBJECT_0 + 1)
            break;
        // Paint and the GL window layer's messages are dispatched as in the main loop.
        wxTheApp->Yield(true);
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(process, &code))
        return -1;
    return static_cast<int>(code);
}
