#include "DesktopOpener.h"
#include "ProcessWait.h"

#include <windows.h>
#include <shellapi.h>

int OpenWithDesktop(const wxString& target)
{
    // The shell opens the document with its associated program, or the address in the browser; no
    // command interpreter reads the target.
    const std::wstring path = target.ToStdWstring();
    SHELLEXECUTEINFOW request = {};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    request.lpVerb = L"open";
    request.lpFile = path.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&request))
        return -1;
    // The shell may hand the target to a program that is already running, and then names no process.
    if (!request.hProcess)
        return 0;
    const int status = WaitForProcess(request.hProcess);
    CloseHandle(request.hProcess);
    return status;
}
