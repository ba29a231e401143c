// Callback registration, redisplay requests and the default callbacks.
#include "Diagnostics.h"
#include "GlEntryPoints.h"
#include "LayerState.h"
#include "EventHandler.h"
#include "LayerWindows.h"

namespace glwin {

void DefaultDisplay(int window)
{
    ReportWarning("The following is a new check for GLUT 3.0; update your code.");
    ReportFatalError("redisplay needed for window %d, but no display callback.", window);
}

void DefaultReshape(int, int width, int height)
{
    LayerWindow* current = Layer().currentWindow;
    if (!current) return;
    Platform& platform = LayerPlatform();
    if (platform.CurrentContext() != current->renderingContext ||
        platform.CurrentDeviceContext() != current->deviceContext) {
        platform.MakeCurrent(current->deviceContext, current->renderingContext);
    }
    Gl()->Viewport(0, 0, width, height);
}

}  // namespace glwin

using namespace glwin;

extern "C" {

void glutDisplayFunc(GlutDisplayFunc func)
{
    if (!func) ReportFatalError("NULL display callback not allowed in GLUT 3.0; update your code.");
    if (LayerWindow* window = Layer().currentWindow) window->display = func;
}

void glutReshapeFunc(GlutReshapeFunc func)
{
    // Callers must have a current window; without one the call does nothing.
    if (LayerWindow* window = Layer().currentWindow) window->reshape = func ? func : DefaultReshape;
}

void glutMouseFunc(GlutMouseFunc func)
{
    if (LayerWindow* window = Layer().currentWindow) window->mouse = func;
}

void glutWheelFunc(GlutWheelFunc func)
{
    if (LayerWindow* window = Layer().currentWindow) window->wheel = func;
}

void glutMotionFunc(GlutMotionFunc func)
{
    if (LayerWindow* window = Layer().currentWindow) window->motion = func;
}

void glutPassiveMotionFunc(GlutPassiveMotionFunc func)
{
    if (LayerWindow* window = Layer().currentWindow) window->passiveMotion = func;
}

void glutEntryFunc(GlutEntryFunc func)
{
    if (LayerWindow* window = Layer().currentWindow) window->entry = func;
}

void glutWindowStatusFunc(GlutWindowStatusFunc func)
{
    LayerWindow* window = Layer().currentWindow;
    if (!window) return;
    window->windowStatus = func;
    if (!func) window->visibilityState = -1;
}

void glutVisibilityFunc(GlutVisibilityFunc func)
{
    LayerWindow* window = Layer().currentWindow;
    if (!window) return;
    window->visibility = func;
    if (func) {
        window->windowStatus = VisibilityAdapter;
    } else {
        window->windowStatus = nullptr;
        window->visibilityState = -1;
    }
}

void glutSetCursor(int cursor)
{
    LayerWindow* window = Layer().currentWindow;
    if (!window) return;
    window->cursor = cursor;
    ApplyCursor(window);
}

void glutPostRedisplay(void)
{
    RequestRedisplay(Layer().currentWindow, RedisplayWork);
}

void glutPostWindowRedisplay(int win)
{
    LayerState& layer = Layer();
    if (win >= 1 && win <= layer.windowTableSize) RequestRedisplay(layer.windowTable[win - 1], RedisplayWork);
}

}  // extern "C"
