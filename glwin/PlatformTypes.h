// Opaque handles the portable layer keeps for the platform part.
#ifndef GLWIN_PLATFORMTYPES_H
#define GLWIN_PLATFORMTYPES_H

#include <cstdint>

namespace glwin {

using NativeWindow = std::uintptr_t;   // 0: none
using DeviceContext = std::uintptr_t;  // drawable bound for rendering; 0: none
using RenderingContext = void*;        // nullptr: none
using PaletteHandle = std::uintptr_t;  // 0: none

// One logical palette entry.
struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

// Window kinds given to CreateLayerWindow.
enum WindowKind { KindNormal = 0, KindGameMode = 1, KindShareContext = 2 };

}  // namespace glwin

#endif
