#include "PixelFormat.h"

#include <algorithm>
#include <cstdlib>

#include "Diagnostics.h"
#include "LayerState.h"

namespace glwin {

namespace {

// Larger palettes cannot be described (the entry count of a logical palette is 16 bits).
constexpr int MaxPaletteBits = 16;

PixelFormatDescriptor* LookUp(PixelFormatSource& source, unsigned mode, int* index)
{
    if (mode & GLUT_LUMINANCE) return nullptr;

    PixelFormatDescriptor request;
    request.nSize = sizeof(PixelFormatDescriptor);
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    request.iPixelType = PFD_TYPE_COLORINDEX;
    request.cColorBits = 32;
    if (mode & GLUT_DOUBLE) request.dwFlags |= PFD_DOUBLEBUFFER;
    if (mode & GLUT_STEREO) request.dwFlags |= PFD_STEREO;
    if (mode & GLUT_DEPTH) request.cDepthBits = 24;
    if (mode & GLUT_STENCIL) request.cStencilBits = 1;

    int found = 0;
    if (mode & GLUT_INDEX) {
        static const std::uint8_t sizes[] = {16, 12, 8, 4, 2, 1};
        for (std::uint8_t bits : sizes) {
            request.cColorBits = bits;
            found = source.ChoosePixelFormat(request);
            if (found > 0) break;
        }
    } else {
        request.iPixelType = PFD_TYPE_RGBA;
        request.cRedBits = request.cGreenBits = request.cBlueBits = 8;
        if (mode & GLUT_ALPHA) request.cAlphaBits = 8;
        if (mode & GLUT_ACCUM) request.cAccumBits = 1;
        found = source.ChoosePixelFormat(request);
    }
    if (found <= 0) return nullptr;

    auto* described = static_cast<PixelFormatDescriptor*>(LayerAllocate(sizeof(PixelFormatDescriptor)));
    bool ok = source.DescribePixelFormat(found, described);
    if (ok && (request.dwFlags & PFD_STEREO) && !(described->dwFlags & PFD_STEREO)) ok = false;
    if (ok && described->iPixelType == PFD_TYPE_COLORINDEX && described->cColorBits >= 24) ok = false;
    if (!ok) {
        std::free(described);
        return nullptr;
    }
    *index = found;
    return described;
}

}  // namespace

PixelFormatDescriptor* ChooseWindowPixelFormat(PixelFormatSource& source, unsigned mode,
                                               LayerWindow* window)
{
    window->treatAsSingle = !(mode & GLUT_DOUBLE);
    int index = 0;
    PixelFormatDescriptor* format = LookUp(source, mode, &index);
    if (!format && !(mode & GLUT_DOUBLE)) {
        mode |= GLUT_DOUBLE;
        format = LookUp(source, mode, &index);
        window->treatAsSingle = true;
    }
    if (!format && (mode & GLUT_MULTISAMPLE)) {
        mode &= ~static_cast<unsigned>(GLUT_MULTISAMPLE);
        format = LookUp(source, mode, &index);
    }
    window->pixelFormatIndex = format ? index : 0;
    return format;
}

std::vector<PaletteEntry> BuildPaletteEntries(const PixelFormatDescriptor& format,
                                              const PaletteEntry* systemEntries, int systemCount)
{
    const int bits = std::min<int>(format.cColorBits, MaxPaletteBits);
    const int count = 1 << bits;
    std::vector<PaletteEntry> entries(static_cast<std::size_t>(count));
    const int copied = std::min({count, 256, std::max(systemCount, 0)});
    std::copy(systemEntries, systemEntries + copied, entries.begin());
    if (format.iPixelType != PFD_TYPE_RGBA) return entries;

    // A component without bits stays 0 rather than dividing by zero.
    auto component = [](int i, int shift, int bitCount) -> std::uint8_t {
        if (bitCount <= 0 || bitCount > 8 || shift > 30) return 0;
        const int max = (1 << bitCount) - 1;
        return static_cast<std::uint8_t>(((i >> shift) & max) * 255 / max);
    };
    for (int i = 0; i < count; ++i) {
        PaletteEntry& entry = entries[static_cast<std::size_t>(i)];
        entry.red = component(i, format.cRedShift, format.cRedBits);
        entry.green = component(i, format.cGreenShift, format.cGreenBits);
        entry.blue = component(i, format.cBlueShift, format.cBlueBits);
        entry.flags = 0;
    }
    return entries;
}

void SetUpPalette(LayerWindow* window)
{
    LayerState& layer = Layer();
    Platform& platform = LayerPlatform();
    auto* record = new (std::nothrow) PaletteRecord;
    if (!record) ReportOutOfMemory();
    record->next = layer.paletteList;
    layer.paletteList = record;

    PixelFormatDescriptor format;
    platform.DescribePixelFormat(platform.WindowPixelFormat(window->window), &format);
    PaletteEntry system[256];
    const int systemCount = platform.SystemPaletteEntries(256, system);
    std::vector<PaletteEntry> entries = BuildPaletteEntries(format, system, systemCount);
    record->palette = platform.CreatePalette(window->window, entries.data(), static_cast<int>(entries.size()));
    window->palette = record;
    window->paletteHandle = record->palette;
}

void ReleasePalette(PaletteRecord* palette)
{
    if (--palette->referenceCount > 0) return;
    LayerState& layer = Layer();
    for (PaletteRecord** link = &layer.paletteList; *link; link = &(*link)->next) {
        if (*link == palette) {
            *link = palette->next;
            break;
        }
    }
    LayerPlatform().DeletePalette(palette->palette);
    delete palette;
}

}  // namespace glwin
