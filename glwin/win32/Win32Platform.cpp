#include <cstdlib>

// Core headers first: windows.h defines some of their names as macros.
#include "../Diagnostics.h"
#include "../EventHandler.h"
#include "../LayerState.h"
#include "../LayerWindows.h"
#include "../MainLoop.h"

#include "Win32Platform.h"

namespace glwin {

namespace {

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
    if (!GetClassInfoA(instance_, WindowClassName, &windowClass)) {
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = LayerWindowProcedure;
        windowClass.hInstance = instance_;
        windowClass.hIcon = ClassIcon(instance_);
        // The program carries no arrow of its own: the class has none, the procedure sets it.
        windowClass.hCursor = LoadCursorA(instance_, IDC_ARROW);
        windowClass.lpszClassName = WindowClassName;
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

namespace {

// Client coordinates travel as signed 16-bit values.
int SignedLow(LPARAM value)
{
    return static_cast<short>(LOWORD(value));
}

int SignedHigh(LPARAM value)
{
    return static_cast<short>(HIWORD(value));
}

// Re-realises the window's palette; true when it has one.
bool RealizeWindowPalette(LayerWindow* window)
{
    if (!window || !window->paletteHandle) return false;
    const HPALETTE palette = reinterpret_cast<HPALETTE>(window->paletteHandle);
    const HDC dc = reinterpret_cast<HDC>(window->deviceContext);
    UnrealizeObject(palette);
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    return true;
}

void Deliver(HWND handle, const LayerMessage& message)
{
    LayerWindowProc(reinterpret_cast<NativeWindow>(handle), message);
}

LayerMessage Pointer(MessageKind kind, int button, LPARAM lParam, WPARAM wParam)
{
    LayerMessage message;
    message.kind = kind;
    message.button = button;
    message.x = SignedLow(lParam);
    message.y = SignedHigh(lParam);
    message.buttons = static_cast<unsigned>(wParam);
    return message;
}

}  // namespace

LRESULT CALLBACK LayerWindowProcedure(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LayerState& layer = Layer();
    LayerWindow* window = FindWindowByHandle(reinterpret_cast<NativeWindow>(handle));
    LayerMessage message;
    switch (msg) {
    case WM_CREATE:
    case WM_COMMAND:
        return 0;
    case WM_SIZE:
        message.kind = MessageKind::Size;
        message.width = LOWORD(lParam);
        message.height = HIWORD(lParam);
        if (window && (message.width != window->width || message.height != window->height)) GdiFlush();
        Deliver(handle, message);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) PostMessageA(handle, WM_PALETTECHANGED, 0, 0);
        message.kind = MessageKind::Activate;
        message.minimised = HIWORD(wParam) != 0;
        Deliver(handle, message);
        return 0;
    case WM_SETFOCUS:
        message.kind = MessageKind::SetFocus;
        Deliver(handle, message);
        return 0;
    case WM_KILLFOCUS:
        message.kind = MessageKind::KillFocus;
        Deliver(handle, message);
        return 0;
    case WM_PAINT:
        // Without a window to repair, default processing validates the area, or the
        // message would come back for ever.
        if (!window) break;
        PAINTSTRUCT paint;
        BeginPaint(handle, &paint);
        EndPaint(handle, &paint);
        message.kind = MessageKind::Paint;
        Deliver(handle, message);
        return 0;
    case WM_CLOSE:
        message.kind = MessageKind::Close;
        Deliver(handle, message);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) != HTCLIENT) break;
        if (window) ApplyCursor(window);
        return TRUE;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMaxSize.x = layer.screenWidth;
        info->ptMaxSize.y = layer.screenHeight;
        info->ptMinTrackSize.x = 0;
        info->ptMinTrackSize.y = 0;
        info->ptMaxTrackSize.x = layer.screenWidth + 2 * GetSystemMetrics(SM_CXSIZE);
        info->ptMaxTrackSize.y =
            layer.screenHeight + 2 * GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CYCAPTION);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        // Consumed, so system keys such as Alt+F4 do nothing to a layer window.
        if (!window) break;
        return 0;
    case WM_TIMER:
        if (Events().timerList) RunDueTimers();
        return 0;
    case WM_MOUSEMOVE:
        Deliver(handle, Pointer(MessageKind::MouseMove, 0, lParam, wParam));
        return 0;
    case WM_LBUTTONDOWN:
        Deliver(handle, Pointer(MessageKind::ButtonDown, GLUT_LEFT_BUTTON, lParam, wParam));
        return 0;
    case WM_MBUTTONDOWN:
        Deliver(handle, Pointer(MessageKind::ButtonDown, GLUT_MIDDLE_BUTTON, lParam, wParam));
        return 0;
    case WM_RBUTTONDOWN:
        Deliver(handle, Pointer(MessageKind::ButtonDown, GLUT_RIGHT_BUTTON, lParam, wParam));
        return 0;
    case WM_LBUTTONUP:
        Deliver(handle, Pointer(MessageKind::ButtonUp, GLUT_LEFT_BUTTON, lParam, wParam));
        return 0;
    case WM_MBUTTONUP:
        Deliver(handle, Pointer(MessageKind::ButtonUp, GLUT_MIDDLE_BUTTON, lParam, wParam));
        return 0;
    case WM_RBUTTONUP:
        Deliver(handle, Pointer(MessageKind::ButtonUp, GLUT_RIGHT_BUTTON, lParam, wParam));
        return 0;
    case WM_MOUSEWHEEL:
        message.kind = MessageKind::Wheel;
        message.wheelWord = static_cast<unsigned>(wParam);
        Deliver(handle, message);
        return 0;
    case WM_ENTERMENULOOP:
        // Timers keep running through WM_TIMER while a modal menu loop has the thread.
        SetTimer(handle, 1, 1, nullptr);
        return 0;
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wParam) == handle) break;
        return RealizeWindowPalette(window) ? 1 : 0;
    case WM_QUERYNEWPALETTE:
        return RealizeWindowPalette(window) ? 1 : 0;
    default:
        break;
    }
    return DefWindowProcA(handle, msg, wParam, lParam);
}

Platform& DefaultPlatform()
{
    static Win32Platform* platform = new Win32Platform;
    return *platform;
}

}  // namespace glwin
