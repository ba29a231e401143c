// Any text through ParseGeometry and ApplyGeometry: no fault, consistent masks, bounded results.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "InitArguments.h"
#include "LayerState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) return 0;
    // Four bytes give the screen size: 64 and 0 make 1024, and the largest value is 255 * 16 + 255
    // = 4335.
    const int screenWidth = data[0] * 16 + data[1];
    const int screenHeight = data[2] * 16 + data[3];
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);

    // A marker that shows whether the parser wrote to a value whose mask bit is clear.
    const int unset = 0x5A5A5A5A;
    int x = unset, y = unset, width = unset, height = unset;
    const int mask = glwin::ParseGeometry(text.c_str(), &x, &y, &width, &height);
    if (mask & ~0x3F) std::abort();
    // Bits 0x10 and 0x20 qualify x and y, so each needs its own value's bit, and y never comes
    // without x.
    if ((mask & 0x10) && !(mask & 1)) std::abort();
    if ((mask & 0x20) && !(mask & 2)) std::abort();
    if ((mask & 2) && !(mask & 1)) std::abort();
    if (!(mask & 1) && x != unset) std::abort();
    if (!(mask & 2) && y != unset) std::abort();
    if (!(mask & 4) && width != unset) std::abort();
    if (!(mask & 8) && height != unset) std::abort();

    // Inputs share one process, so settings left by the previous one must be cleared first.
    glwin::Layer() = glwin::LayerState{};
    glwin::ApplyGeometry(text.c_str(), screenWidth, screenHeight);
    const glwin::LayerState& layer = glwin::Layer();
    if (layer.placementX < 0 || layer.placementY < 0) std::abort();
    if (layer.placementWidth < 0 || layer.placementHeight < 0) std::abort();
    return 0;
}
