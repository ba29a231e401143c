// The record of one layer window.
#ifndef GLWIN_LAYERWINDOW_H
#define GLWIN_LAYERWINDOW_H

#include <glwin/glwin.h>

#include "PaletteRecord.h"
#include "PixelFormatDescriptor.h"
#include "PlatformTypes.h"

#include <cstdint>

namespace glwin {

// Work bits of a window's pending work.
constexpr unsigned MapWork = 0x1;
constexpr unsigned RedisplayWork = 0x4;
constexpr unsigned ConfigureWork = 0x8;
constexpr unsigned DebugWork = 0x80;
constexpr unsigned InProgressWork = 0x100;
constexpr unsigned RepairWork = 0x800;

// Desired map states.
enum MapState { MapHidden = 0, MapNormal = 1, MapIconic = 3, MapShowAsCreated = 4, MapNeverShown = 5 };

using CallbackSlot = void (*)();  // slots no operation sets

struct LayerWindow {
    int number = 0;  // slot index: window number - 1
    // Never reused, unlike the slot and the record's address: tells a window from its successor.
    std::uint64_t identity = 0;
    DeviceContext deviceContext = 0;
    NativeWindow window = 0;
    RenderingContext renderingContext = nullptr;
    PixelFormatDescriptor* pixelFormat = nullptr;
    int pixelFormatIndex = 0;
    bool pixelFormatOwned = true;
    PaletteHandle paletteHandle = 0;
    PaletteRecord* palette = nullptr;
    DeviceContext renderDeviceContext = 0;
    NativeWindow renderWindow = 0;
    RenderingContext renderContext = nullptr;
    int width = 0;
    int height = 0;
    int cursor = GLUT_CURSOR_INHERIT;
    int visibilityState = -1;
    int shown = 0;
    LayerWindow* parent = nullptr;
    LayerWindow* firstChild = nullptr;
    LayerWindow* nextSibling = nullptr;
    bool treatAsSingle = false;
    bool forceReshape = true;
    unsigned pendingWork = 0;
    LayerWindow* nextInWorkList = nullptr;
    int desiredMapState = MapNormal;
    int desiredConfMask = 0;
    int desiredX = 0;
    int desiredY = 0;
    int desiredWidth = 0;
    int desiredHeight = 0;
    GlutDisplayFunc display = nullptr;
    GlutReshapeFunc reshape = nullptr;
    GlutMouseFunc mouse = nullptr;
    GlutWheelFunc wheel = nullptr;
    GlutMotionFunc motion = nullptr;
    GlutPassiveMotionFunc passiveMotion = nullptr;
    GlutEntryFunc entry = nullptr;
    GlutWindowStatusFunc windowStatus = nullptr;
    GlutVisibilityFunc visibility = nullptr;
    // Reserved slots of the published interface that this layer never sets.
    CallbackSlot keyboard = nullptr;
    CallbackSlot keyboardUp = nullptr;
    CallbackSlot special = nullptr;
    CallbackSlot specialUp = nullptr;
    CallbackSlot buttonBox = nullptr;
    CallbackSlot dials = nullptr;
    CallbackSlot spaceMotion = nullptr;
    CallbackSlot spaceRotate = nullptr;
    CallbackSlot spaceButton = nullptr;
    CallbackSlot tabletMotion = nullptr;
    CallbackSlot tabletButton = nullptr;
    CallbackSlot joystick = nullptr;
    int joystickPollInterval = 0;
};

// A reference that survives the window's destruction: Get() then answers null.
class WindowRef {
public:
    WindowRef() = default;
    explicit WindowRef(const LayerWindow* window)
        : number_(window ? window->number : -1), identity_(window ? window->identity : 0) {}
    LayerWindow* Get() const;

private:
    int number_ = -1;
    std::uint64_t identity_ = 0;
};

}  // namespace glwin

#endif
