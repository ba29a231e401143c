#include "X11Platform.h"
#include "../GlEntryPoints.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <GL/glx.h>
#include <dlfcn.h>

#include <algorithm>
#include <vector>

namespace glwin {

namespace {

int Attribute(Display* display, GLXFBConfig config, int attribute)
{
    int value = 0;
    Gl()->GetFBConfigAttrib(display, config, attribute, &value);
    return value;
}

std::uint8_t Shift(unsigned long mask)
{
    if (!mask) return 0;
    std::uint8_t shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::uint8_t Byte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

GLXFBConfig X11Platform::Config(int index) const
{
    if (index < 1 || index > configCount_) return nullptr;
    return configs_[index - 1];
}

int X11Platform::ChoosePixelFormat(const PixelFormatDescriptor& request)
{
    if (!display_ || !configs_) return 0;
    const bool rgba = request.iPixelType == PFD_TYPE_RGBA;
    std::vector<int> attributes = {
        GLX_X_RENDERABLE, True,
        GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
        GLX_RENDER_TYPE, rgba ? GLX_RGBA_BIT : GLX_COLOR_INDEX_BIT,
        GLX_DOUBLEBUFFER, (request.dwFlags & PFD_DOUBLEBUFFER) ? True : False,
    };
    if (request.dwFlags & PFD_STEREO) attributes.insert(attributes.end(), {GLX_STEREO, True});
    if (rgba) {
        // The requested colour total is not a minimum: a 24-bit display meets 32 colour bits
        // with 8 bits per component, as the original platform's closest match does.
        attributes.insert(attributes.end(), {GLX_RED_SIZE, request.cRedBits, GLX_GREEN_SIZE,
                                             request.cGreenBits, GLX_BLUE_SIZE, request.cBlueBits});
        if (request.cAlphaBits) attributes.insert(attributes.end(), {GLX_ALPHA_SIZE, request.cAlphaBits});
        if (request.cAccumBits) {
            attributes.insert(attributes.end(), {GLX_ACCUM_RED_SIZE, request.cAccumBits, GLX_ACCUM_GREEN_SIZE,
                                                 request.cAccumBits, GLX_ACCUM_BLUE_SIZE, request.cAccumBits});
        }
    } else {
        attributes.insert(attributes.end(), {GLX_BUFFER_SIZE, request.cColorBits});
    }
    if (request.cDepthBits) attributes.insert(attributes.end(), {GLX_DEPTH_SIZE, request.cDepthBits});
    if (request.cStencilBits) attributes.insert(attributes.end(), {GLX_STENCIL_SIZE, request.cStencilBits});
    attributes.push_back(None);

    int count = 0;
    GLXFBConfig* chosen = Gl()->ChooseFBConfig(display_, screen_, attributes.data(), &count);
    if (!chosen) return 0;
    int index = 0;
    if (count > 0) {
        const int id = Attribute(display_, chosen[0], GLX_FBCONFIG_ID);
        for (int i = 0; i < configCount_ && !index; ++i) {
            if (Attribute(display_, configs_[i], GLX_FBCONFIG_ID) == id) index = i + 1;
        }
    }
    XFree(chosen);
    return index;
}

bool X11Platform::DescribePixelFormat(int index, PixelFormatDescriptor* out)
{
    GLXFBConfig config = Config(index);
    if (!config) return false;
    PixelFormatDescriptor pfd;
    pfd.nSize = sizeof(PixelFormatDescriptor);
    pfd.nVersion = 1;
    if (Attribute(display_, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) pfd.dwFlags |= PFD_DRAW_TO_WINDOW;
    pfd.dwFlags |= PFD_SUPPORT_OPENGL;
    if (Attribute(display_, config, GLX_DOUBLEBUFFER)) pfd.dwFlags |= PFD_DOUBLEBUFFER;
    if (Attribute(display_, config, GLX_STEREO)) pfd.dwFlags |= PFD_STEREO;
    const bool rgba = Attribute(display_, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT;
    pfd.iPixelType = rgba ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX;
    pfd.cColorBits = Byte(Attribute(display_, config, GLX_BUFFER_SIZE));
    pfd.cRedBits = Byte(Attribute(display_, config, GLX_RED_SIZE));
    pfd.cGreenBits = Byte(Attribute(display_, config, GLX_GREEN_SIZE));
    pfd.cBlueBits = Byte(Attribute(display_, config, GLX_BLUE_SIZE));
    pfd.cAlphaBits = Byte(Attribute(display_, config, GLX_ALPHA_SIZE));
    pfd.cAccumRedBits = Byte(Attribute(display_, config, GLX_ACCUM_RED_SIZE));
    pfd.cAccumGreenBits = Byte(Attribute(display_, config, GLX_ACCUM_GREEN_SIZE));
    pfd.cAccumBlueBits = Byte(Attribute(display_, config, GLX_ACCUM_BLUE_SIZE));
    pfd.cAccumAlphaBits = Byte(Attribute(display_, config, GLX_ACCUM_ALPHA_SIZE));
    pfd.cAccumBits = Byte(pfd.cAccumRedBits + pfd.cAccumGreenBits + pfd.cAccumBlueBits + pfd.cAccumAlphaBits);
    pfd.cDepthBits = Byte(Attribute(display_, config, GLX_DEPTH_SIZE));
    pfd.cStencilBits = Byte(Attribute(display_, config, GLX_STENCIL_SIZE));
    pfd.cAuxBuffers = Byte(Attribute(display_, config, GLX_AUX_BUFFERS));
    if (XVisualInfo* visual = Gl()->GetVisualFromFBConfig(display_, config)) {
        pfd.cRedShift = Shift(visual->red_mask);
        pfd.cGreenShift = Shift(visual->green_mask);
        pfd.cBlueShift = Shift(visual->blue_mask);
        // Writable colormaps are what a palette stands for on X.
        if (rgba && (visual->c_class == PseudoColor || visual->c_class == GrayScale))
            pfd.dwFlags |= PFD_NEED_PALETTE;
        XFree(visual);
    }
    *out = pfd;
    return true;
}

RenderingContext X11Platform::CreateContext(int pixelFormat, RenderingContext shareWith)
{
    GLXFBConfig config = Config(pixelFormat);
    if (!display_ || !config) return nullptr;
    const int type = (Attribute(display_, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) ? GLX_RGBA_TYPE
                                                                                     : GLX_COLOR_INDEX_TYPE;
    GLXContext context = nullptr;
    if (shareWith) {
        // A refused share leaves the window with its own lists, as a failed share does elsewhere.
        ErrorTrap trap(display_);
        context = Gl()->CreateNewContext(display_, config, type, static_cast<GLXContext>(shareWith), True);
        if (trap.Failed() && context) {
            Gl()->DestroyContext(display_, context);
            context = nullptr;
        }
    }
    if (!context) {
        // A refused context (indirect rendering switched off in the server, say) is answered
        // with an X error; it becomes a null result here, not a later end by Xlib's handler.
        ErrorTrap trap(display_);
        context = Gl()->CreateNewContext(display_, config, type, nullptr, True);
        if (trap.Failed() && context) {
            Gl()->DestroyContext(display_, context);
            context = nullptr;
        }
    }
    return context;
}

void X11Platform::DeleteContext(RenderingContext context)
{
    if (display_ && context) Gl()->DestroyContext(display_, static_cast<GLXContext>(context));
}

bool X11Platform::MakeCurrent(DeviceContext dc, RenderingContext context)
{
    if (!display_ || !Gl()) return false;
    return Gl()->MakeContextCurrent(display_, static_cast<GLXDrawable>(dc), static_cast<GLXDrawable>(dc),
                                 static_cast<GLXContext>(context));
}

RenderingContext X11Platform::CurrentContext()
{
    return Gl() ? Gl()->GetCurrentContext() : nullptr;
}

DeviceContext X11Platform::CurrentDeviceContext()
{
    return Gl() ? Gl()->GetCurrentDrawable() : 0;
}

namespace {

template <typename Function>
bool Find(void* library, const char* name, Function& function)
{
    function = library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
    return function != nullptr;
}

GlEntryPoints* LoadEntryPoints()
{
    static GlEntryPoints e;
    // The vendor-neutral libraries, or a single libGL where the system has no others. Opened for
    // good: contexts made through them live until the program ends.
    void* gl = dlopen("libOpenGL.so.0", RTLD_NOW | RTLD_LOCAL);
    void* glx = dlopen("libGLX.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!gl || !glx) gl = glx = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    const bool found =
        Find(gl, "glDrawBuffer", e.DrawBuffer) && Find(gl, "glGetError", e.GetError) &&
        Find(gl, "glGetString", e.GetString) && Find(gl, "glReadBuffer", e.ReadBuffer) &&
        Find(gl, "glViewport", e.Viewport) && Find(glx, "glXChooseFBConfig", e.ChooseFBConfig) &&
        Find(glx, "glXCreateNewContext", e.CreateNewContext) && Find(glx, "glXCreateWindow", e.CreateWindow) &&
        Find(glx, "glXDestroyContext", e.DestroyContext) && Find(glx, "glXDestroyWindow", e.DestroyWindow) &&
        Find(glx, "glXGetCurrentContext", e.GetCurrentContext) &&
        Find(glx, "glXGetCurrentDrawable", e.GetCurrentDrawable) &&
        Find(glx, "glXGetFBConfigAttrib", e.GetFBConfigAttrib) && Find(glx, "glXGetFBConfigs", e.GetFBConfigs) &&
        Find(glx, "glXGetVisualFromFBConfig", e.GetVisualFromFBConfig) &&
        Find(glx, "glXMakeContextCurrent", e.MakeContextCurrent) &&
        Find(glx, "glXQueryExtension", e.QueryExtension);
    return found ? &e : nullptr;
}

}  // namespace

const GlEntryPoints* Gl()
{
    static const GlEntryPoints* const entries = LoadEntryPoints();
    return entries;
}

}  // namespace glwin
