// The window procedure of layer windows, window status and cursors.
#ifndef GLWIN_EVENTHANDLER_H
#define GLWIN_EVENTHANDLER_H

#include "LayerMessage.h"
#include "LayerWindow.h"
#include "PlatformTypes.h"

namespace glwin {

void LayerWindowProc(NativeWindow handle, const LayerMessage& message);
void UpdateWindowStatus(LayerWindow* window, int status);
void VisibilityAdapter(int window, int status);
void PostRepair(LayerWindow* window);
void ApplyCursor(LayerWindow* window);

// The redisplay rule: queue the bits unless the window is hidden or not shown.
void RequestRedisplay(LayerWindow* window, unsigned bits);

}  // namespace glwin

#endif
