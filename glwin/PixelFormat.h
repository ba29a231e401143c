// Pixel-format choice for a display mode, and the palettes of palette-based formats.
#ifndef GLWIN_PIXELFORMAT_H
#define GLWIN_PIXELFORMAT_H

#include <vector>

#include "LayerWindow.h"
#include "PaletteRecord.h"
#include "PixelFormatSource.h"

namespace glwin {

// A newly allocated descriptor for the mode, or null when no format fits. Sets the window's
// treat-as-single flag and pixel-format index.
PixelFormatDescriptor* ChooseWindowPixelFormat(PixelFormatSource& source, unsigned mode,
                                               LayerWindow* window);

// Palette entries for a format; the system entries fill the first ones before an RGBA
// format's own ramp overwrites them.
std::vector<PaletteEntry> BuildPaletteEntries(const PixelFormatDescriptor& format,
                                              const PaletteEntry* systemEntries, int systemCount);

void SetUpPalette(LayerWindow* window);
void ReleasePalette(PaletteRecord* palette);

}  // namespace glwin

#endif
