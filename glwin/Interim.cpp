// Placeholder definitions until the event loop and game mode are built.
#include <cstdlib>

#include "Diagnostics.h"
#include "LayerState.h"
#include "LayerWindows.h"

namespace glwin {
void CloseDownGameMode()
{
    Layer().gameModeWindow = nullptr;
}
}  // namespace glwin

using namespace glwin;

extern "C" {
void glutWindowStatusFunc(GlutWindowStatusFunc func) { Layer().currentWindow->windowStatus = func; }
void glutVisibilityFunc(GlutVisibilityFunc func) { Layer().currentWindow->visibility = func; }
void glutIdleFunc(GlutIdleFunc) {}
void glutTimerFunc(unsigned int, GlutTimerFunc, int) {}
void glutMainLoop(void)
{
    if (Layer().windowTableSize == 0) ReportUsageError("main loop entered with no windows created.");
    std::exit(0);
}
void glutSetCursor(int cursor) { Layer().currentWindow->cursor = cursor; }
void glutGameModeString(const char*) {}
int glutEnterGameMode(void) { return 0; }
void glutLeaveGameMode(void) {}
int glutGameModeGet(GLenum) { return -1; }
}
