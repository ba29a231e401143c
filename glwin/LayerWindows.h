// Display connection, window table, creation, current window and destruction.
#ifndef GLWIN_LAYERWINDOWS_H
#define GLWIN_LAYERWINDOWS_H

#include "LayerWindow.h"

namespace glwin {

void OpenDisplayConnection(const char* displayName);
// The fatal error of a display that cannot be opened.
[[noreturn]] void DisplayUnavailable();
LayerWindow* CreateLayerWindow(LayerWindow* parent, int x, int y, int width, int height, WindowKind kind);
void SetCurrentWindow(LayerWindow* window);
void DestroyLayerWindow(LayerWindow* window, LayerWindow* initialWindow);
LayerWindow* FindWindowByHandle(NativeWindow handle);
void QueueWork(LayerWindow* window, unsigned bits);

// Default callbacks installed at creation.
void DefaultDisplay(int window);
void DefaultReshape(int window, int width, int height);

// Leaves game mode for a game-mode window being destroyed.
void CloseDownGameMode();

}  // namespace glwin

#endif
