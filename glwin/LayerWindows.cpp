#include "LayerWindows.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Diagnostics.h"
#include "GlEntryPoints.h"
#include "EventHandler.h"
#include "LayerState.h"
#include "PixelFormat.h"

namespace glwin {

namespace {

const char ShareContextTitle[] = "share_context";

int TakeSlot()
{
    LayerState& layer = Layer();
    for (int i = 0; i < layer.windowTableSize; ++i) {
        if (!layer.windowTable[i]) return i;
    }
    layer.windowTable = static_cast<LayerWindow**>(
        LayerReallocate(layer.windowTable, sizeof(LayerWindow*) * (layer.windowTableSize + 1)));
    layer.windowTable[layer.windowTableSize] = nullptr;
    return layer.windowTableSize++;
}

LayerWindow* WindowByNumber(int number)
{
    LayerState& layer = Layer();
    if (number < 1 || number > layer.windowTableSize) return nullptr;
    return layer.windowTable[number - 1];
}

// Gives back what a creation that fails has made so far. A host may carry on past the fatal
// error (the report turns it into an exception and tries again later), so nothing may stay behind.
void AbandonWindow(LayerWindow* window)
{
    if (window->palette) ReleasePalette(window->palette);
    if (window->window) LayerPlatform().DestroyNativeWindow(window->window, window->deviceContext);
    std::free(window->pixelFormat);
    delete window;
}

}  // namespace

void DisplayUnavailable()
{
    ReportFatalError("cannot open display \"%s\".", LayerPlatform().DisplayName(nullptr));
}

void OpenDisplayConnection(const char* /*displayName*/)
{
    LayerState& layer = Layer();
    if (layer.connectionOpen) return;
    // A display name given to glutInit is ignored, as on the original platform.
    Platform& platform = LayerPlatform();
    if (!platform.OpenConnection(nullptr)) DisplayUnavailable();
    layer.screenWidth = platform.ScreenWidth();
    layer.screenHeight = platform.ScreenHeight();
    layer.rootWindow = 0;
    layer.connectionOpen = true;
    layer.displayMode = 0;
    glutCreateWindow(ShareContextTitle);
}

LayerWindow* CreateLayerWindow(LayerWindow* parent, int x, int y, int width, int height, WindowKind kind)
{
    LayerState& layer = Layer();
    if (!layer.connectionOpen) OpenDisplayConnection(nullptr);
    if (layer.gameModeWindow) ReportFatalError("cannot create windows in game mode.");
    Platform& platform = LayerPlatform();

    const int slot = TakeSlot();
    auto* window = new (std::nothrow) LayerWindow;
    if (!window) ReportOutOfMemory();
    window->number = slot;
    window->identity = ++layer.lastIdentity;
    window->width = width;
    window->height = height;
    window->forceReshape = true;

    // X windows have no frame to add; only negative positions are clamped.
    if (x < 0) x = 0;
    if (y < 0) y = 0;

    window->pixelFormat = ChooseWindowPixelFormat(platform, layer.displayMode, window);
    if (!window->pixelFormat) {
        AbandonWindow(window);
        ReportFatalError("pixel format with necessary capabilities not found.");
    }
    window->pixelFormatOwned = true;

    const NativeWindow parentHandle = parent ? parent->window : layer.rootWindow;
    window->window = platform.CreateNativeWindow(parentHandle, x, y, width, height, kind,
                                                 window->pixelFormatIndex, &window->deviceContext);
    if (!window->window) {
        AbandonWindow(window);
        ReportFatalError("SetPixelFormat failed during window create.");
    }

    if ((window->pixelFormat->dwFlags & PFD_NEED_PALETTE) ||
        window->pixelFormat->iPixelType == PFD_TYPE_COLORINDEX) {
        SetUpPalette(window);
    }

    window->renderDeviceContext = window->deviceContext;
    window->renderWindow = window->window;

    RenderingContext share = (layer.shareListsRequested == 1) ? layer.sharedContext : nullptr;
    window->renderingContext = platform.CreateContext(window->pixelFormatIndex, share);
    if (!window->renderingContext) {
        AbandonWindow(window);
        ReportFatalError("failed to create OpenGL rendering context.");
    }
    window->renderContext = window->renderingContext;
    if (!layer.sharedContext && !layer.sharedContextGone) layer.sharedContext = window->renderingContext;

    window->parent = parent;
    if (parent) {
        window->nextSibling = parent->firstChild;
        parent->firstChild = window;
    }

    window->display = DefaultDisplay;
    window->reshape = DefaultReshape;
    window->visibilityState = -1;
    window->shown = 0;
    window->desiredConfMask = 0;
    window->cursor = GLUT_CURSOR_INHERIT;

    switch (kind) {
    case KindGameMode: window->desiredMapState = MapShowAsCreated; break;
    case KindShareContext: window->desiredMapState = MapNeverShown; break;
    default: window->desiredMapState = MapNormal; break;
    }
    window->pendingWork = MapWork;
    window->nextInWorkList = layer.workList;
    layer.workList = window;

    layer.windowTable[slot] = window;
    // The cursor of a new window: the arrow at top level, the parent's for a subwindow.
    ApplyCursor(window);
    SetCurrentWindow(window);
    if (window->treatAsSingle) {
        Gl()->DrawBuffer(GL_FRONT);
        Gl()->ReadBuffer(GL_FRONT);
    }
    return window;
}

void SetCurrentWindow(LayerWindow* window)
{
    LayerState& layer = Layer();
    Platform& platform = LayerPlatform();
    layer.currentWindow = window;
    if (platform.CurrentContext() != window->renderContext ||
        platform.CurrentDeviceContext() != window->renderDeviceContext) {
        platform.MakeCurrent(window->renderDeviceContext, window->renderContext);
    }
    if (layer.glDebug) QueueWork(window, DebugWork);
}

namespace {

// Takes a window and its subwindows out of the layer's reach, children first: out of the table,
// the work list, the lookup cache and the current window. The system's destruction sends messages
// (deactivation, focus loss) to the dying windows at once; they then find no window, and no
// callback can see or select one of them.
void DetachLayerWindow(LayerWindow* window, std::vector<LayerWindow*>& dying)
{
    LayerState& layer = Layer();
    Platform& platform = LayerPlatform();
    for (LayerWindow* child = window->firstChild; child;) {
        LayerWindow* next = child->nextSibling;
        DetachLayerWindow(child, dying);
        child = next;
    }
    window->firstChild = nullptr;

    // Some drivers read the drawable while unbinding or deleting the context bound to it, so the
    // binding goes first, then the context, then the window.
    const bool wasCurrent = window == layer.currentWindow;
    if (wasCurrent) layer.currentWindow = nullptr;
    if (wasCurrent || platform.CurrentContext() == window->renderingContext ||
        platform.CurrentDeviceContext() == window->deviceContext) {
        platform.MakeCurrent(0, nullptr);
    }
    layer.windowTable[window->number] = nullptr;
    for (LayerWindow** link = &layer.workList; *link; link = &(*link)->nextInWorkList) {
        if (*link == window) {
            *link = window->nextInWorkList;
            break;
        }
    }
    if (layer.lookupCache == window) layer.lookupCache = nullptr;
    dying.push_back(window);
}

}  // namespace

void DestroyLayerWindow(LayerWindow* window, LayerWindow* initialWindow)
{
    LayerState& layer = Layer();
    Platform& platform = LayerPlatform();

    LayerWindow* parent = window->parent;
    if (parent && parent == initialWindow->parent) {
        for (LayerWindow** link = &parent->firstChild; *link; link = &(*link)->nextSibling) {
            if (*link == window) {
                *link = window->nextSibling;
                break;
            }
        }
    }
    std::vector<LayerWindow*> dying;
    DetachLayerWindow(window, dying);

    for (LayerWindow* gone : dying) {
        if (gone->renderingContext == layer.sharedContext) {
            layer.sharedContext = nullptr;
            layer.sharedContextGone = true;
        }
        platform.DeleteContext(gone->renderingContext);
        platform.DestroyNativeWindow(gone->window, gone->deviceContext);
        if (gone->palette) ReleasePalette(gone->palette);
        if (gone->pixelFormatOwned) std::free(gone->pixelFormat);
        if (gone == layer.gameModeWindow) CloseDownGameMode();
        delete gone;
    }
}

LayerWindow* WindowRef::Get() const
{
    LayerState& layer = Layer();
    if (number_ < 0 || number_ >= layer.windowTableSize) return nullptr;
    LayerWindow* window = layer.windowTable[number_];
    return window && window->identity == identity_ ? window : nullptr;
}

LayerWindow* FindWindowByHandle(NativeWindow handle)
{
    LayerState& layer = Layer();
    if (layer.lookupCache && layer.lookupCache->window == handle) return layer.lookupCache;
    for (int i = 0; i < layer.windowTableSize; ++i) {
        LayerWindow* window = layer.windowTable[i];
        if (window && window->window == handle) {
            layer.lookupCache = window;
            return window;
        }
    }
    return nullptr;
}

void QueueWork(LayerWindow* window, unsigned bits)
{
    LayerState& layer = Layer();
    if (window->pendingWork) {
        window->pendingWork |= bits;
        return;
    }
    window->pendingWork = bits;
    window->nextInWorkList = layer.workList;
    layer.workList = window;
}

}  // namespace glwin

using namespace glwin;

extern "C" {

int glutCreateWindow(const char* title)
{
    LayerState& layer = Layer();
    const WindowKind kind = std::strcmp(title, ShareContextTitle) == 0 ? KindShareContext : KindNormal;
    LayerWindow* window = CreateLayerWindow(nullptr, layer.placementX, layer.placementY,
                                            layer.initialWidth, layer.initialHeight, kind);
    LayerPlatform().SetWindowTitle(window->window, title);
    // The share-context window is never shown, not even as an icon.
    if (layer.iconicStart && kind != KindShareContext) window->desiredMapState = MapIconic;
    return window->number + 1;
}

int __glutCreateWindowWithExit(const char* title, GlutExitFunc exitfunc)
{
    Layer().exitCallback = exitfunc;
    return glutCreateWindow(title);
}

int glutCreateSubWindow(int win, int x, int y, int width, int height)
{
    LayerWindow* window = CreateLayerWindow(WindowByNumber(win), x, y, width, height, KindNormal);
    return window->number + 1;
}

void glutDestroyWindow(int win)
{
    LayerWindow* window = WindowByNumber(win);
    if (window) DestroyLayerWindow(window, window);
}

void glutSetWindow(int win)
{
    LayerWindow* window = WindowByNumber(win);
    if (!window) {
        ReportWarning("glutSetWindow attempted on bogus window.");
        return;
    }
    SetCurrentWindow(window);
}

int glutGetWindow(void)
{
    LayerWindow* current = Layer().currentWindow;
    return current ? current->number + 1 : 0;
}

void glutShareContext(int flag)
{
    Layer().shareListsRequested = flag;
}

void glutSetRootWindow(int index)
{
    if (index < 0 || index > 2) return;
    Layer().rootWindow = Layer().rootWindowTable[index];
}

}  // extern "C"
