#include "LoopPump.h"

#include <chrono>

#include "LayerState.h"
#include "MainLoop.h"

using namespace glwin;

void Pump(int milliseconds)
{
    Platform& platform = LayerPlatform();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (Layer().workList) {
            LayerWindow* chain = Layer().workList;
            Layer().workList = nullptr;
            LayerWindow* remaining = ProcessWorkList(chain);
            LayerWindow** tail = &Layer().workList;
            while (*tail) tail = &(*tail)->nextInWorkList;
            *tail = remaining;
        }
        if (platform.EventsPending()) platform.DispatchPendingEvents();
        else if (!Layer().workList) platform.WaitForEvents(5);
    }
}
