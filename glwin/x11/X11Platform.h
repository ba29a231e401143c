// The layer's window system on X11 with GLX.
#ifndef GLWIN_X11_X11PLATFORM_H
#define GLWIN_X11_X11PLATFORM_H

#include <unordered_map>

#include "../Platform.h"

struct _XDisplay;
struct __GLXFBConfigRec;

namespace glwin {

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

    _XDisplay* XDisplay() const { return display_; }

private:
    struct WindowInfo {
        unsigned long colormap = 0;
        int pixelFormat = 0;
    };

    __GLXFBConfigRec* Config(int index) const;

    _XDisplay* display_ = nullptr;
    int screen_ = 0;
    __GLXFBConfigRec** configs_ = nullptr;
    int configCount_ = 0;
    unsigned long deleteWindowAtom_ = 0;
    unsigned long protocolsAtom_ = 0;
    std::unordered_map<NativeWindow, WindowInfo> windows_;
};

}  // namespace glwin

#endif
