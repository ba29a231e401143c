// What the portable layer asks of a window system: connection, windows, contexts, palettes, events.
#ifndef GLWIN_PLATFORM_H
#define GLWIN_PLATFORM_H

#include "DisplayModeSource.h"
#include "PixelFormatSource.h"
#include "PlatformTypes.h"

#include <cstdint>

namespace glwin {

class Platform : public PixelFormatSource, public DisplayModeSource {
public:
    // False when the display cannot be opened.
    virtual bool OpenConnection(const char* displayName) = 0;
    // The name of the display that OpenConnection tries for the given request, for messages.
    virtual const char* DisplayName(const char* displayName) = 0;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    // Creates an unmapped window with the given pixel format; its drawable goes to *dc.
    // Returns 0 (and leaves *dc 0) when the format cannot be set on a window.
    virtual NativeWindow CreateNativeWindow(NativeWindow parent, int x, int y, int width, int height,
                                            WindowKind kind, int pixelFormat, DeviceContext* dc) = 0;
    virtual void SetWindowTitle(NativeWindow window, const char* title) = 0;
    virtual void DestroyNativeWindow(NativeWindow window, DeviceContext dc) = 0;
    // A new context for the format, sharing display lists with shareWith when that is not null.
    virtual RenderingContext CreateContext(int pixelFormat, RenderingContext shareWith) = 0;
    virtual void DeleteContext(RenderingContext context) = 0;
    // Binds the context to the drawable; both 0 release the current binding.
    virtual bool MakeCurrent(DeviceContext dc, RenderingContext context) = 0;
    virtual RenderingContext CurrentContext() = 0;
    virtual DeviceContext CurrentDeviceContext() = 0;
    // Format index set on a window, 0 when unknown.
    virtual int WindowPixelFormat(NativeWindow window) = 0;
    // Copies up to count entries of the system palette; returns how many were copied.
    virtual int SystemPaletteEntries(int count, PaletteEntry* out) = 0;
    // Creates the palette, selects it for the window and realises it.
    virtual PaletteHandle CreatePalette(NativeWindow window, const PaletteEntry* entries, int count) = 0;
    virtual void DeletePalette(PaletteHandle palette) = 0;
    // File descriptor to watch for events, -1 without a connection.
    virtual int EventFileDescriptor() = 0;
    // Handles every event that is already pending, without blocking.
    virtual void DispatchPendingEvents() = 0;
    // Applies a desired map state: 0 hide, 1 show normally, 3 minimise, 4 show; 5 nothing.
    virtual void ShowNativeWindow(NativeWindow window, int mapState) = 0;
    // Client rectangle: position in the parent (the screen for top-level windows) and size.
    virtual void GetClientRectangle(NativeWindow window, int* x, int* y, int* width, int* height) = 0;
    virtual void ConfigureNativeWindow(NativeWindow window, bool move, bool resize, int x, int y, int width,
                                       int height) = 0;
    // Keeps pointer events going to the window while a button is held.
    virtual void CapturePointer(NativeWindow window) = 0;
    virtual void ReleasePointer() = 0;
    // Cursor 0-19, GLUT_CURSOR_NONE or GLUT_CURSOR_FULL_CROSSHAIR; GLUT_CURSOR_INHERIT shows the parent's.
    virtual void SetWindowCursor(NativeWindow window, int cursor) = 0;
    virtual bool EventsPending() = 0;
    // Waits until an event arrives or the time passes (negative: no limit).
    virtual void WaitForEvents(int milliseconds) = 0;
    // A monotonic counter and its ticks per second.
    virtual void PerformanceCounter(std::int64_t* count, std::int64_t* frequency) = 0;
};

// The window system this build runs on; defined by the platform part.
Platform& DefaultPlatform();

}  // namespace glwin

#endif
