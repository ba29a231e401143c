#include "LoopTurns.h"

#include <algorithm>
#include <chrono>

#include "MainLoop.h"

bool TurnUntil(const std::function<bool()>& done, int boundMilliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(boundMilliseconds);
    while (!done()) {
        const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        // A turn with nothing to do waits for an event, but done() can also come true without one
        // (another client's request), so the wait is short.
        glwin::MainLoopTurn(static_cast<int>(std::min(left, 50LL)));
    }
    return true;
}
