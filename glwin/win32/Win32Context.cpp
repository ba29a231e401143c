#include "Win32Platform.h"
#include "../GlEntryPoints.h"

#include <cstring>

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

const GlEntryPoints* Gl()
{
    // opengl32 is a system library, loaded with every program that links the layer.
    static const GlEntryPoints entries = {glDrawBuffer, glGetError, glGetString, glReadBuffer, glViewport};
    return &entries;
}

}  // namespace glwin
