// Core headers first: windows.h defines some of their names as macros.
#include "../EventHandler.h"
#include "../LayerState.h"
#include "../LayerWindows.h"

#include <vector>

#include "Win32Platform.h"

namespace glwin {

namespace {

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
    const HWND window = CreateWindowExA(0, WindowClassName, WindowClassName, StyleOf(kind, child), frame.left < 0 ? 0 : frame.left,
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

int Win32Platform::WindowPixelFormat(NativeWindow window)
{
    // The class gives every window its own device context, so this is the one set up at creation.
    HDC dc = GetDC(reinterpret_cast<HWND>(window));
    return dc ? GetPixelFormat(dc) : 0;
}

int Win32Platform::SystemPaletteEntries(int count, PaletteEntry* out)
{
    if (!screenDc_ || count <= 0) return 0;
    std::vector<PALETTEENTRY> entries(static_cast<std::size_t>(count));
    const int copied = static_cast<int>(GetSystemPaletteEntries(screenDc_, 0, static_cast<UINT>(count), entries.data()));
    for (int i = 0; i < copied; ++i) {
        const PALETTEENTRY& entry = entries[static_cast<std::size_t>(i)];
        out[i] = PaletteEntry{entry.peRed, entry.peGreen, entry.peBlue, entry.peFlags};
    }
    return copied;
}

PaletteHandle Win32Platform::CreatePalette(NativeWindow window, const PaletteEntry* entries, int count)
{
    // A logical palette counts its entries in 16 bits.
    if (count > 0xFFFF) count = 0xFFFF;
    if (count < 0) count = 0;
    std::vector<unsigned char> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<std::size_t>(count));
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
        logical->palPalEntry[i] = PALETTEENTRY{entries[i].red, entries[i].green, entries[i].blue, entries[i].flags};
    }
    HPALETTE palette = ::CreatePalette(logical);
    if (!palette) return 0;
    HDC dc = GetDC(reinterpret_cast<HWND>(window));
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    return reinterpret_cast<PaletteHandle>(palette);
}

void Win32Platform::DeletePalette(PaletteHandle palette)
{
    if (palette) DeleteObject(reinterpret_cast<HPALETTE>(palette));
}

}  // namespace glwin
