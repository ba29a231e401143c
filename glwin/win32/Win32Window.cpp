// Core headers first: windows.h defines some of their names as macros.
#include "../EventHandler.h"
#include "../LayerState.h"
#include "../LayerWindows.h"
#include "../MainLoop.h"

#include "Win32Platform.h"

namespace glwin {

namespace {

const char ClassName[] = "GLUT";
constexpr DWORD Clip = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

HWND Handle(NativeWindow window)
{
    return reinterpret_cast<HWND>(window);
}

DWORD StyleOf(WindowKind kind, bool child)
{
    switch (kind) {
    case KindGameMode: return WS_POPUP | WS_MAXIMIZE | Clip;
    case KindShareContext: return WS_OVERLAPPEDWINDOW | Clip;
    default: return (child ? WS_CHILD : WS_OVERLAPPEDWINDOW) | Clip;
    }
}

// Widens a client rectangle to the window rectangle of a frame with that style.
RECT FrameOf(int x, int y, int width, int height, DWORD style)
{
    RECT rect{x, y, x + width, y + height};
    AdjustWindowRect(&rect, style, FALSE);
    return rect;
}

// Client coordinates travel as signed 16-bit values.
int SignedLow(LPARAM value)
{
    return static_cast<short>(LOWORD(value));
}

int SignedHigh(LPARAM value)
{
    return static_cast<short>(HIWORD(value));
}

LPCSTR StandardCursor(int cursor)
{
    static const LPCSTR ids[20] = {
        IDC_ARROW,  IDC_ARROW,  IDC_SIZEALL, IDC_NO,     IDC_HELP,     IDC_NO,       IDC_SIZEALL,
        IDC_WAIT,   IDC_IBEAM,  IDC_CROSS,   IDC_SIZENS, IDC_SIZEWE,   IDC_UPARROW,  IDC_SIZENS,
        IDC_SIZEWE, IDC_SIZEWE, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW};
    return ids[cursor];
}

}  // namespace

NativeWindow Win32Platform::CreateNativeWindow(NativeWindow parent, int x, int y, int width, int height,
                                               WindowKind kind, int pixelFormat, DeviceContext* dc)
{
    *dc = 0;
    newWindowDc_ = nullptr;
    const bool child = parent != 0 && kind == KindNormal;
    // Every top-level kind, game mode included, is placed as if it had the overlapped frame.
    const RECT frame = FrameOf(x, y, width, height, (child ? WS_CHILD : WS_OVERLAPPEDWINDOW) | Clip);
    const HWND window = CreateWindowExA(0, ClassName, ClassName, StyleOf(kind, child), frame.left < 0 ? 0 : frame.left,
                                        frame.top < 0 ? 0 : frame.top, frame.right - frame.left,
                                        frame.bottom - frame.top, Handle(parent), nullptr, instance_, nullptr);
    if (!window) return 0;
    HDC windowDc = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd{};
    if (!windowDc || !::DescribePixelFormat(windowDc, pixelFormat, sizeof pfd, &pfd) ||
        !SetPixelFormat(windowDc, pixelFormat, &pfd)) {
        DestroyWindow(window);
        return 0;
    }
    // The parent's next status update then reaches the new child.
    if (child) PostMessageA(Handle(parent), WM_ACTIVATE, 0, 0);
    kinds_[reinterpret_cast<NativeWindow>(window)] = kind;
    newWindowDc_ = windowDc;
    *dc = reinterpret_cast<DeviceContext>(windowDc);
    return reinterpret_cast<NativeWindow>(window);
}

void Win32Platform::SetWindowTitle(NativeWindow window, const char* title)
{
    SetWindowTextA(Handle(window), title);
}

void Win32Platform::DestroyNativeWindow(NativeWindow window, DeviceContext)
{
    if (!window) return;
    DestroyWindow(Handle(window));
    kinds_.erase(window);
}

void Win32Platform::ShowNativeWindow(NativeWindow window, int mapState)
{
    switch (mapState) {
    case MapHidden: ShowWindow(Handle(window), SW_HIDE); break;
    case MapNormal: ShowWindow(Handle(window), SW_SHOWNORMAL); break;
    case MapIconic: ShowWindow(Handle(window), SW_MINIMIZE); break;
    case MapShowAsCreated: ShowWindow(Handle(window), SW_SHOW); break;
    default: break;
    }
}

void Win32Platform::GetClientRectangle(NativeWindow window, int* x, int* y, int* width, int* height)
{
    RECT rect{};
    GetClientRect(Handle(window), &rect);
    POINT origin{0, 0};
    if (!(GetWindowLongA(Handle(window), GWL_STYLE) & WS_CHILD)) ClientToScreen(Handle(window), &origin);
    *x = origin.x;
    *y = origin.y;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

void Win32Platform::ConfigureNativeWindow(NativeWindow window, bool move, bool resize, int x, int y, int width,
                                          int height)
{
    RECT rect{x, y, x + width, y + height};
    auto found = kinds_.find(window);
    const bool gameMode = found != kinds_.end() && found->second == KindGameMode;
    if (!gameMode && !(GetWindowLongA(Handle(window), GWL_STYLE) & WS_CHILD))
        rect = FrameOf(x, y, width, height, WS_OVERLAPPEDWINDOW | Clip);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
    if (!move) flags |= SWP_NOMOVE;
    if (!resize) flags |= SWP_NOSIZE;
    SetWindowPos(Handle(window), HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);
}

void Win32Platform::CapturePointer(NativeWindow window)
{
    SetCapture(Handle(window));
}

void Win32Platform::ReleasePointer()
{
    ReleaseCapture();
}

void Win32Platform::SetWindowCursor(NativeWindow window, int cursor)
{
    // Elsewhere the setting takes effect at the window's next WM_SETCURSOR.
    POINT pointer;
    if (!GetCursorPos(&pointer) || WindowFromPoint(pointer) != Handle(window)) return;
    if (cursor == GLUT_CURSOR_INHERIT) {
        LayerWindow* layerWindow = FindWindowByHandle(window);
        while (layerWindow && layerWindow->cursor == GLUT_CURSOR_INHERIT) layerWindow = layerWindow->parent;
        cursor = layerWindow ? layerWindow->cursor : GLUT_CURSOR_RIGHT_ARROW;
    }
    if (cursor >= 0 && cursor < 20) {
        if (!cursors_[cursor]) cursors_[cursor] = LoadCursorA(nullptr, StandardCursor(cursor));
        SetCursor(cursors_[cursor]);
    } else if (cursor == GLUT_CURSOR_NONE) {
        SetCursor(nullptr);
    } else if (cursor == GLUT_CURSOR_FULL_CROSSHAIR) {
        SetCursor(LoadCursorA(nullptr, IDC_CROSS));
    }
}

namespace {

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

}  // namespace glwin
