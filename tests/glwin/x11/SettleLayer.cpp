#include "SettleLayer.h"

#include <X11/Xlib.h>

#include <chrono>

#include "LayerState.h"
#include "MainLoop.h"
#include "x11/X11Platform.h"

bool SettleLayer(int boundMilliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(boundMilliseconds);
    Display* display = static_cast<glwin::X11Platform&>(glwin::LayerPlatform()).XDisplay();
    for (;;) {
        // The answer comes after every event the server had queued for the layer.
        if (display) XSync(display, False);
        const bool waiting = display && XEventsQueued(display, QueuedAlready) > 0;
        if (!waiting && !glwin::Layer().workList) return true;
        if (Clock::now() >= end) return false;
        // Something to do: the turn does it without waiting.
        glwin::MainLoopTurn(0);
    }
}
