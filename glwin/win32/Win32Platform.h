// The layer's window system on Win32 with WGL: the class, its procedure and the message queue
// here; windows, contexts and display modes each in a file of their own.
#ifndef GLWIN_WIN32_WIN32PLATFORM_H
#define GLWIN_WIN32_WIN32PLATFORM_H

#include <cstdint>
#include <unordered_map>
#include <vector>

// The layer's headers before windows.h, which defines some of their names as macros; include
// this header after every other header of the layer.
#include "../Platform.h"

#include <windows.h>
// The portable names of two operations, not the ANSI variants windows.h maps them to.
#undef EnumDisplaySettings
#undef ChangeDisplaySettings

namespace glwin {

// The class of every layer window; its windows are also created with it as their name.
inline constexpr char WindowClassName[] = "GLUT";

class Win32Platform : public Platform {
public:
    // Win32Context.cpp: pixel formats and rendering contexts.
    int ChoosePixelFormat(const PixelFormatDescriptor& request) override;
    bool DescribePixelFormat(int index, PixelFormatDescriptor* out) override;
    RenderingContext CreateContext(int pixelFormat, RenderingContext shareWith) override;
    void DeleteContext(RenderingContext context) override;
    bool MakeCurrent(DeviceContext dc, RenderingContext context) override;
    RenderingContext CurrentContext() override;
    DeviceContext CurrentDeviceContext() override;

    // Win32Platform.cpp: the window class and its procedure, the screen, the message queue, the clock.
    bool OpenConnection(const char* displayName) override;
    const char* DisplayName(const char* displayName) override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    int EventFileDescriptor() override;
    void DispatchPendingEvents() override;
    bool EventsPending() override;
    void WaitForEvents(int milliseconds) override;
    void PerformanceCounter(std::int64_t* count, std::int64_t* frequency) override;

    // Win32Window.cpp: windows, their palettes and cursors.
    NativeWindow CreateNativeWindow(NativeWindow parent, int x, int y, int width, int height,
                                    WindowKind kind, int pixelFormat, DeviceContext* dc) override;
    void SetWindowTitle(NativeWindow window, const char* title) override;
    void DestroyNativeWindow(NativeWindow window, DeviceContext dc) override;
    void ShowNativeWindow(NativeWindow window, int mapState) override;
    void GetClientRectangle(NativeWindow window, int* x, int* y, int* width, int* height) override;
    void ConfigureNativeWindow(NativeWindow window, bool move, bool resize, int x, int y, int width,
                               int height) override;
    void CapturePointer(NativeWindow window) override;
    void ReleasePointer() override;
    void SetWindowCursor(NativeWindow window, int cursor) override;
    int WindowPixelFormat(NativeWindow window) override;
    int SystemPaletteEntries(int count, PaletteEntry* out) override;
    PaletteHandle CreatePalette(NativeWindow window, const PaletteEntry* entries, int count) override;
    void DeletePalette(PaletteHandle palette) override;

    // Win32DisplayModes.cpp: the primary display's modes.
    bool EnumDisplaySettings(int i, DisplayMode* out) override;
    bool ChangeDisplaySettings(const DisplayMode* mode) override;

    HINSTANCE Instance() const { return instance_; }

private:
    HINSTANCE instance_ = nullptr;
    // Formats are a property of the display, so they are chosen and described on the screen's
    // device context before the window that takes one exists.
    HDC screenDc_ = nullptr;
    // Device context of the window created last, which the next context is made for.
    HDC newWindowDc_ = nullptr;
    // Windows of the game-mode kind are placed without a frame.
    std::unordered_map<NativeWindow, WindowKind> kinds_;
    HCURSOR cursors_[20] = {};
    std::vector<DEVMODEA> modes_;  // as enumerated, handed back unchanged to switch
};

// The window procedure of the "GLUT" class.
LRESULT CALLBACK LayerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace glwin

#endif
