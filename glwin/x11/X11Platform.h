// The layer's window system on X11 with GLX: connection and events here; windows, contexts
// and display modes each in a file of their own.
#ifndef GLWIN_X11_X11PLATFORM_H
#define GLWIN_X11_X11PLATFORM_H

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "../Platform.h"

struct _XDisplay;
struct __GLXFBConfigRec;

namespace glwin {

// X errors arrive asynchronously; while one lives, errors of the requests made meanwhile are
// recorded instead of ending the program.
class ErrorTrap {
public:
    explicit ErrorTrap(_XDisplay* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // Waits for the server's answers; true when one of the trapped requests failed.
    bool Failed();

    // For the process's error handler.
    bool Claims(_XDisplay* display, unsigned long serial) const;
    void Record(int errorCode) { error_ = errorCode; }
    ErrorTrap* Outer() const { return outer_; }
    void (*PreviousHandler() const)() { return previous_; }

private:
    _XDisplay* display_;
    unsigned long start_;
    ErrorTrap* outer_;
    void (*previous_)() = nullptr;
    int error_ = 0;
};

// The screen's size in pixels and millimetres, which RandR keeps apart from the modes.
struct X11ScreenSize {
    int width = 0;
    int height = 0;
    int widthMm = 0;
    int heightMm = 0;
};

class X11Platform : public Platform {
public:
    int ChoosePixelFormat(const PixelFormatDescriptor& request) override;
    bool DescribePixelFormat(int index, PixelFormatDescriptor* out) override;
    bool OpenConnection(const char* displayName) override;
    const char* DisplayName(const char* displayName) override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    NativeWindow CreateNativeWindow(NativeWindow parent, int x, int y, int width, int height,
                                    WindowKind kind, int pixelFormat, DeviceContext* dc) override;
    void SetWindowTitle(NativeWindow window, const char* title) override;
    void DestroyNativeWindow(NativeWindow window, DeviceContext dc) override;
    RenderingContext CreateContext(int pixelFormat, RenderingContext shareWith) override;
    void DeleteContext(RenderingContext context) override;
    bool MakeCurrent(DeviceContext dc, RenderingContext context) override;
    RenderingContext CurrentContext() override;
    DeviceContext CurrentDeviceContext() override;
    int WindowPixelFormat(NativeWindow window) override;
    int SystemPaletteEntries(int count, PaletteEntry* out) override;
    PaletteHandle CreatePalette(NativeWindow window, const PaletteEntry* entries, int count) override;
    void DeletePalette(PaletteHandle palette) override;
    int EventFileDescriptor() override;
    void DispatchPendingEvents() override;
    void ShowNativeWindow(NativeWindow window, int mapState) override;
    void GetClientRectangle(NativeWindow window, int* x, int* y, int* width, int* height) override;
    void ConfigureNativeWindow(NativeWindow window, bool move, bool resize, int x, int y, int width,
                               int height) override;
    void CapturePointer(NativeWindow window) override;
    void ReleasePointer() override;
    void SetWindowCursor(NativeWindow window, int cursor) override;
    bool EventsPending() override;
    void WaitForEvents(int milliseconds) override;
    void PerformanceCounter(std::int64_t* count, std::int64_t* frequency) override;
    bool EnumDisplaySettings(int i, DisplayMode* out) override;
    bool ChangeDisplaySettings(const DisplayMode* mode) override;

    _XDisplay* XDisplay() const { return display_; }

private:
    struct WindowInfo {
        unsigned long colormap = 0;
        int pixelFormat = 0;
        bool topLevel = true;
    };

    void TranslateEvent(const void* event);
    // The output and CRTC whose modes game mode offers; false without RandR.
    bool LoadModes();

    __GLXFBConfigRec* Config(int index) const;

    _XDisplay* display_ = nullptr;
    int screen_ = 0;
    __GLXFBConfigRec** configs_ = nullptr;
    int configCount_ = 0;
    unsigned long deleteWindowAtom_ = 0;
    unsigned long protocolsAtom_ = 0;
    std::unordered_map<NativeWindow, WindowInfo> windows_;
    unsigned long cursors_[20] = {};
    unsigned long blankCursor_ = 0;
    bool modesLoaded_ = false;
    unsigned long crtc_ = 0;
    unsigned long output_ = 0;
    std::vector<DisplayMode> modes_;
    unsigned long savedMode_ = 0;  // the CRTC's mode before the first switch
    X11ScreenSize savedScreen_;  // and the screen's size then
    bool modeSwitched_ = false;
};

}  // namespace glwin

#endif
