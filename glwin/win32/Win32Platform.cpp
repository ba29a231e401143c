#include <cstdlib>

#include "../Diagnostics.h"

#include "Win32Platform.h"

namespace glwin {

namespace {

const char ClassName[] = "GLUT";
const char IconName[] = "GLUT_ICON";
const char IconLibrary[] = "lmw_glut.dll";

HICON ClassIcon(HINSTANCE instance)
{
    if (HICON icon = LoadIconA(instance, IconName)) return icon;
    // Only the library's resources are wanted: mapped as data, none of its code runs, so a
    // library of that name planted beside the program cannot take it over.
    HMODULE library = LoadLibraryExA(IconLibrary, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (library) return LoadIconA(library, IconName);
    return LoadIconA(nullptr, IDI_WINLOGO);
}

}  // namespace

bool Win32Platform::OpenConnection(const char*)
{
    instance_ = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    if (!GetClassInfoA(instance_, ClassName, &windowClass)) {
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = LayerWindowProcedure;
        windowClass.hInstance = instance_;
        windowClass.hIcon = ClassIcon(instance_);
        // The program carries no arrow of its own: the class has none, the procedure sets it.
        windowClass.hCursor = LoadCursorA(instance_, IDC_ARROW);
        windowClass.lpszClassName = ClassName;
        if (!RegisterClassA(&windowClass))
            ReportFatalError("RegisterClass() failed:Cannot register GLUT window class.");
    }
    if (!screenDc_) screenDc_ = GetDC(nullptr);
    return true;
}

const char* Win32Platform::DisplayName(const char*)
{
    return "";
}

int Win32Platform::ScreenWidth()
{
    return GetSystemMetrics(SM_CXSCREEN);
}

int Win32Platform::ScreenHeight()
{
    return GetSystemMetrics(SM_CYSCREEN);
}

int Win32Platform::EventFileDescriptor()
{
    // Messages reach the window procedure through whichever message loop the thread runs.
    return -1;
}

void Win32Platform::DispatchPendingEvents()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Normal exit processing: handlers registered for program exit (the game-mode
        // restore) run; the exit function is not called.
        if (message.message == WM_QUIT) std::exit(0);
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool Win32Platform::EventsPending()
{
    MSG message;
    return PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

void Win32Platform::WaitForEvents(int milliseconds)
{
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds),
                              QS_ALLINPUT);
}

void Win32Platform::PerformanceCounter(std::int64_t* count, std::int64_t* frequency)
{
    LARGE_INTEGER counter, ticks;
    if (QueryPerformanceCounter(&counter) && QueryPerformanceFrequency(&ticks) && ticks.QuadPart > 0) {
        *count = counter.QuadPart;
        *frequency = ticks.QuadPart;
        return;
    }
    *count = timeGetTime();
    *frequency = 1000;
}

Platform& DefaultPlatform()
{
    static Win32Platform* platform = new Win32Platform;
    return *platform;
}

}  // namespace glwin
