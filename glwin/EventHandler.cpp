#include "EventHandler.h"

#include <cstdlib>
#include <vector>

#include "LayerState.h"
#include "LayerWindows.h"

namespace glwin {

void RequestRedisplay(LayerWindow* window, unsigned bits)
{
    if (!window) return;
    if (window->visibilityState != GLUT_HIDDEN && window->visibilityState != GLUT_FULLY_COVERED && window->shown)
        QueueWork(window, bits);
}

void PostRepair(LayerWindow* window)
{
    RequestRedisplay(window, RepairWork);
}

void UpdateWindowStatus(LayerWindow* window, int status)
{
    const WindowRef ref(window);
    window->shown = status;
    if (status != window->visibilityState && window->windowStatus) {
        window->visibilityState = status;
        SetCurrentWindow(window);
        window->windowStatus(window->number + 1, status);
        if (!(window = ref.Get())) return;
    }
    // A status callback may destroy any window, so the children are taken by reference first
    // and each is looked up again, and must still be a child, when its turn comes.
    std::vector<WindowRef> children;
    for (LayerWindow* child = window->firstChild; child; child = child->nextSibling) children.emplace_back(child);
    for (const WindowRef& childRef : children) {
        LayerWindow* child = childRef.Get();
        if (!ref.Get()) return;
        if (child && child->parent == window) UpdateWindowStatus(child, status);
    }
}

void VisibilityAdapter(int, int status)
{
    LayerWindow* current = Layer().currentWindow;
    if (!current || !current->visibility) return;
    const bool visible = status != GLUT_HIDDEN && status != GLUT_FULLY_COVERED;
    current->visibility(current->number + 1, visible ? GLUT_VISIBLE : GLUT_NOT_VISIBLE);
}

void ApplyCursor(LayerWindow* window)
{
    // A subwindow that inherits shows its parent's cursor through the window system itself.
    int cursor = window->cursor;
    if (cursor == GLUT_CURSOR_INHERIT && !window->parent) cursor = GLUT_CURSOR_RIGHT_ARROW;
    LayerPlatform().SetWindowCursor(window->window, cursor);
}

void LayerWindowProc(NativeWindow handle, const LayerMessage& message)
{
    LayerState& layer = Layer();
    LayerWindow* window = FindWindowByHandle(handle);
    const int n = window ? window->number + 1 : 0;
    switch (message.kind) {
    case MessageKind::Size:
        if (window && (message.width != window->width || message.height != window->height)) {
            const WindowRef ref(window);
            window->width = message.width;
            window->height = message.height;
            window->forceReshape = false;
            window->reshape(n, message.width, message.height);
            PostRepair(ref.Get());
        }
        break;
    case MessageKind::Activate:
        if (window) UpdateWindowStatus(window, message.minimised ? 0 : 1);
        break;
    case MessageKind::SetFocus:
        if (window && window->entry) window->entry(n, GLUT_ENTERED);
        break;
    case MessageKind::KillFocus:
        if (window && window->entry) window->entry(n, GLUT_LEFT);
        break;
    case MessageKind::Paint:
        if (window) PostRepair(window);
        break;
    case MessageKind::Close:
        if (layer.exitCallback) layer.exitCallback(0);
        std::exit(0);
    case MessageKind::Key:
        break;
    case MessageKind::MouseMove:
        if (!window) break;
        if (window->motion && (message.buttons & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)))
            window->motion(n, message.x, message.y);
        else if (window->passiveMotion && !(message.buttons & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)))
            window->passiveMotion(n, message.x, message.y);
        break;
    case MessageKind::ButtonDown:
        LayerPlatform().CapturePointer(handle);
        if (window && window->mouse) window->mouse(n, message.button, GLUT_DOWN, message.x, message.y);
        break;
    case MessageKind::ButtonUp:
        LayerPlatform().ReleasePointer();
        if (window && window->mouse) window->mouse(n, message.button, GLUT_UP, message.x, message.y);
        break;
    case MessageKind::Wheel:
        if (window && window->wheel && message.wheelWord) window->wheel(n, message.wheelWord);
        break;
    }
}

}  // namespace glwin
