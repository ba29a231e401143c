#include "Win32Platform.h"

#include <cstring>
#include <vector>

namespace glwin {

static_assert(sizeof(PIXELFORMATDESCRIPTOR) == sizeof(PixelFormatDescriptor),
              "the layer's descriptor is the Win32 record");

int Win32Platform::ChoosePixelFormat(const PixelFormatDescriptor& request)
{
    if (!screenDc_) return 0;
    PIXELFORMATDESCRIPTOR pfd;
    std::memcpy(&pfd, &request, sizeof pfd);
    return ::ChoosePixelFormat(screenDc_, &pfd);
}

bool Win32Platform::DescribePixelFormat(int index, PixelFormatDescriptor* out)
{
    if (!screenDc_ || index <= 0) return false;
    PIXELFORMATDESCRIPTOR pfd{};
    if (!::DescribePixelFormat(screenDc_, index, sizeof pfd, &pfd)) return false;
    std::memcpy(static_cast<void*>(out), &pfd, sizeof pfd);
    return true;
}

RenderingContext Win32Platform::CreateContext(int, RenderingContext shareWith)
{
    // The context is made for the window created just before, on its own device context.
    HGLRC context = wglCreateContext(newWindowDc_);
    // A refused share leaves the window with its own lists.
    if (context && shareWith) wglShareLists(static_cast<HGLRC>(shareWith), context);
    return context;
}

void Win32Platform::DeleteContext(RenderingContext context)
{
    if (context) wglDeleteContext(static_cast<HGLRC>(context));
}

bool Win32Platform::MakeCurrent(DeviceContext dc, RenderingContext context)
{
    return wglMakeCurrent(reinterpret_cast<HDC>(dc), static_cast<HGLRC>(context)) != FALSE;
}

RenderingContext Win32Platform::CurrentContext()
{
    return wglGetCurrentContext();
}

DeviceContext Win32Platform::CurrentDeviceContext()
{
    return reinterpret_cast<DeviceContext>(wglGetCurrentDC());
}

int Win32Platform::WindowPixelFormat(NativeWindow window)
{
    // The class gives every window its own device context, so this is the one set up at creation.
    HDC dc = GetDC(reinterpret_cast<HWND>(window));
    return dc ? GetPixelFormat(dc) : 0;
}

int Win32Platform::SystemPaletteEntries(int count, PaletteEntry* out)
{
    if (!screenDc_ || count <= 0) return 0;
    std::vector<PALETTEENTRY> entries(static_cast<std::size_t>(count));
    const int copied = static_cast<int>(GetSystemPaletteEntries(screenDc_, 0, static_cast<UINT>(count), entries.data()));
    for (int i = 0; i < copied; ++i) {
        const PALETTEENTRY& entry = entries[static_cast<std::size_t>(i)];
        out[i] = PaletteEntry{entry.peRed, entry.peGreen, entry.peBlue, entry.peFlags};
    }
    return copied;
}

PaletteHandle Win32Platform::CreatePalette(NativeWindow window, const PaletteEntry* entries, int count)
{
    // A logical palette counts its entries in 16 bits.
    if (count > 0xFFFF) count = 0xFFFF;
    if (count < 0) count = 0;
    std::vector<unsigned char> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<std::size_t>(count));
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
        logical->palPalEntry[i] = PALETTEENTRY{entries[i].red, entries[i].green, entries[i].blue, entries[i].flags};
    }
    HPALETTE palette = ::CreatePalette(logical);
    if (!palette) return 0;
    HDC dc = GetDC(reinterpret_cast<HWND>(window));
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    return reinterpret_cast<PaletteHandle>(palette);
}

void Win32Platform::DeletePalette(PaletteHandle palette)
{
    if (palette) DeleteObject(reinterpret_cast<HPALETTE>(palette));
}

}  // namespace glwin
