// The work list, the main loop and one-shot timers.
#ifndef GLWIN_MAINLOOP_H
#define GLWIN_MAINLOOP_H

#include <glwin/glwin.h>

#include "LayerWindow.h"

namespace glwin {

struct TimerEntry {
    TimerEntry* next = nullptr;
    int seconds = 0;
    int microseconds = 0;
    GlutTimerFunc callback = nullptr;
    int value = 0;
};

struct EventState {
    // Replaces the platform's counter, for tests that need equal deadlines.
    void (*clock)(int* seconds, int* microseconds) = nullptr;
    GlutIdleFunc idleCallback = nullptr;
    TimerEntry* timerList = nullptr;
    TimerEntry* freeTimerList = nullptr;
};

EventState& Events();

// Handles the chain oldest first; returns the chain of windows that still have work.
LayerWindow* ProcessWorkList(LayerWindow* chain);
// One turn of the main loop. A turn with nothing to do waits for an event or the next timer, but
// at most waitLimit milliseconds (negative: as long as it takes); glutMainLoop sets no limit.
void MainLoopTurn(int waitLimit);
void RunDueTimers();
void ReadClock(int* seconds, int* microseconds);

}  // namespace glwin

#endif
