#include "ToolkitSetup.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

void ChooseDisplayBackend()
{
    // Windows has one.
}

void EnterProgramFolder()
{
    // AutoPlay starts autorun.inf's program with the disc's root as the current folder, while every path
    // of the launcher is relative to the folder that holds it: start from there, wherever it was started.
    std::vector<wchar_t> path(MAX_PATH);
    for (;;)
    {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return;
        if (length < path.size())
            break;
        if (path.size() >= 32768)
            return;
        path.resize(path.size() * 2);
    }
    wchar_t* const separator = wcsrchr(path.data(), L'\\');
    if (separator == nullptr)
        return;
    // A drive's root keeps its backslash: "D:" alone names that drive's current folder.
    const bool root = separator == path.data() + 2 && path[1] == L':';
    separator[root ? 1 : 0] = L'\0';
    SetCurrentDirectoryW(path.data());
}

void UseCallersConsole()
{
    // A window program has no console of its own: one started from a console prints there, unless its
    // output already goes somewhere (a pipe or a file).
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE)
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS))
    {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
}

void SetUpToolkit()
{
    // The program folder was entered before the toolkit started.
}

void StartFontSetUp()
{
    // The system's fonts are ready before the program starts.
}

void EndProcessNow(int status)
{
    // Not ExitProcess: it would run the libraries' detach handlers, which may wait just as their exit
    // handlers did.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    std::_Exit(status);
}
