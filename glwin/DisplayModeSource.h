// The display modes of the primary display and switching between them; tests use a fake list.
#ifndef GLWIN_DISPLAYMODESOURCE_H
#define GLWIN_DISPLAYMODESOURCE_H

#include <cstdint>

namespace glwin {

// One display mode as the platform enumerates it; `id` lets the platform switch back to it.
struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int frequency = 0;  // 0: not reported
    std::uint64_t id = 0;
};

class DisplayModeSource {
public:
    virtual ~DisplayModeSource() = default;
    // Mode number i of the primary display; false past the last one.
    virtual bool EnumDisplaySettings(int i, DisplayMode* out) = 0;
    // Switches to the mode; with null, returns to the stored settings. True on success.
    virtual bool ChangeDisplaySettings(const DisplayMode* mode) = 0;
};

}  // namespace glwin

#endif
