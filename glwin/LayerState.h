// The layer's one global state.
#ifndef GLWIN_LAYERSTATE_H
#define GLWIN_LAYERSTATE_H

#include <glwin/glwin.h>

#include "LayerWindow.h"
#include "PaletteRecord.h"
#include "Platform.h"

#include <cstdint>

namespace glwin {

struct LayerState {
    Platform* platform = nullptr;  // chosen on first use
    bool connectionOpen = false;
    int screenWidth = 0;
    int screenHeight = 0;
    NativeWindow rootWindow = 0;
    NativeWindow rootWindowTable[3] = {0, 0, 0};
    LayerWindow** windowTable = nullptr;
    int windowTableSize = 0;
    LayerWindow* currentWindow = nullptr;
    LayerWindow* lookupCache = nullptr;
    RenderingContext sharedContext = nullptr;
    int shareListsRequested = 0;
    GlutExitFunc exitCallback = nullptr;
    LayerWindow* workList = nullptr;
    std::uint64_t lastIdentity = 0;
    // The SharedContext's window was destroyed: later windows get unshared contexts.
    bool sharedContextGone = false;
    LayerWindow* gameModeWindow = nullptr;
    PaletteRecord* paletteList = nullptr;

    // Initialisation settings.
    unsigned displayMode = GLUT_DEPTH;
    int initialWidth = 300;
    int initialHeight = 300;
    int initialX = -1;
    int initialY = -1;
    int placementX = 0;
    int placementY = 0;
    int placementWidth = 0;
    int placementHeight = 0;
    bool iconicStart = false;
    bool glDebug = false;
    bool forceDirect = false;
    bool tryDirect = true;
    char* programName = nullptr;
    int argumentCount = 0;
    char** argumentCopy = nullptr;
};

LayerState& Layer();
Platform& LayerPlatform();

}  // namespace glwin

#endif
