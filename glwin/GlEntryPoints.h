#ifndef GLWIN_GL_ENTRY_POINTS_H
#define GLWIN_GL_ENTRY_POINTS_H

#include <glwin/glwin.h>
#ifndef _WIN32
#include <GL/glx.h>
#endif

namespace glwin {

// The GL (and on X11 the GLX) entry points the layer calls. On X11 their libraries are opened at the
// first call, so a program that links the layer but opens no GL window (the launcher, until its report
// asks for the renderer) does not load them when it starts.
struct GlEntryPoints {
    decltype(&::glDrawBuffer) DrawBuffer;
    decltype(&::glGetError) GetError;
    decltype(&::glGetString) GetString;
    decltype(&::glReadBuffer) ReadBuffer;
    decltype(&::glViewport) Viewport;
#ifndef _WIN32
    decltype(&::glXChooseFBConfig) ChooseFBConfig;
    decltype(&::glXCreateNewContext) CreateNewContext;
    decltype(&::glXCreateWindow) CreateWindow;
    decltype(&::glXDestroyContext) DestroyContext;
    decltype(&::glXDestroyWindow) DestroyWindow;
    decltype(&::glXGetCurrentContext) GetCurrentContext;
    decltype(&::glXGetCurrentDrawable) GetCurrentDrawable;
    decltype(&::glXGetFBConfigAttrib) GetFBConfigAttrib;
    decltype(&::glXGetFBConfigs) GetFBConfigs;
    decltype(&::glXGetVisualFromFBConfig) GetVisualFromFBConfig;
    decltype(&::glXMakeContextCurrent) MakeContextCurrent;
    decltype(&::glXQueryExtension) QueryExtension;
#endif
};

// Null when the libraries cannot be opened: the layer then treats the display as one without GLX.
const GlEntryPoints* Gl();

}  // namespace glwin

#endif
