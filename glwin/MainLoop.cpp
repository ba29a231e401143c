#include "MainLoop.h"

#include <cstdlib>
#include <new>

#include "Diagnostics.h"
#include "EventHandler.h"
#include "LayerState.h"
#include "LayerWindows.h"

namespace glwin {

EventState& Events()
{
    static EventState state;
    return state;
}

namespace {

bool Earlier(const TimerEntry& a, int seconds, int microseconds)
{
    return a.seconds < seconds || (a.seconds == seconds && a.microseconds < microseconds);
}

bool NotLater(const TimerEntry& a, int seconds, int microseconds)
{
    return !(a.seconds > seconds || (a.seconds == seconds && a.microseconds > microseconds));
}

// Handles one window of a pass; true when it keeps work and so stays in the chain. Any callback
// may destroy any window, this one included, so the record is looked up again after each.
bool ProcessWindow(LayerWindow* window)
{
    Platform& platform = LayerPlatform();
    const WindowRef ref(window);
    unsigned work = window->pendingWork;
    window->pendingWork = InProgressWork;

    if (work & ConfigureWork) {
        int x = 0, y = 0, width = 0, height = 0;
        platform.GetClientRectangle(window->window, &x, &y, &width, &height);
        const int mask = window->desiredConfMask;
        if (mask & 3) {
            x = window->desiredX;
            y = window->desiredY;
        }
        if (mask & 12) {
            width = window->desiredWidth;
            height = window->desiredHeight;
        }
        // X windows have no frame, so the top-level adjustment leaves the rectangle as it is.
        platform.ConfigureNativeWindow(window->window, (mask & 3) != 0, (mask & 12) != 0, x, y, width, height);
        window->desiredConfMask = 0;
    }
    if (work & MapWork) {
        const int state = window->desiredMapState;
        switch (state) {
        case MapNormal:
        case MapShowAsCreated: window->shown = 1; break;
        default: window->shown = 0; break;
        }
        // Minimising reports the window's status, whose callback may destroy windows.
        platform.ShowNativeWindow(window->window, state);
        if (!(window = ref.Get())) return false;
    }
    if (work & (RedisplayWork | RepairWork)) {
        if (window->forceReshape) {
            window->forceReshape = false;
            window->reshape(window->number + 1, window->width, window->height);
            if (!(window = ref.Get())) return false;
        }
        window->display(window->number + 1);
        if (!(window = ref.Get())) return false;
    }
    work |= window->pendingWork;
    if (work & DebugWork) {
        SetCurrentWindow(window);
        glutReportErrors();
    }
    window->pendingWork &= ~(InProgressWork | DebugWork);
    return window->pendingWork != 0;
}

}  // namespace

LayerWindow* ProcessWorkList(LayerWindow* chain)
{
    // Oldest first: the chain is newest first, so collect it and walk it backwards. Windows are
    // held by reference, since callbacks may destroy them and create others in their slots.
    int count = 0;
    for (LayerWindow* w = chain; w; w = w->nextInWorkList) ++count;
    const std::size_t size = static_cast<std::size_t>(count);
    auto* order = static_cast<WindowRef*>(LayerAllocate(sizeof(WindowRef) * (size ? size : 1)));
    auto* stays = static_cast<bool*>(LayerAllocate(size ? size : 1));
    int i = 0;
    for (LayerWindow* w = chain; w; w = w->nextInWorkList) new (&order[i++]) WindowRef(w);

    for (i = count - 1; i >= 0; --i) {
        LayerWindow* w = order[i].Get();
        stays[i] = w && ProcessWindow(w);
    }
    // Only windows that kept their work stay: one that left the chain and was queued again by a
    // later callback is already linked in the new work list, and must not be linked twice.
    LayerWindow* remaining = nullptr;
    for (i = count - 1; i >= 0; --i) {
        LayerWindow* w = stays[i] ? order[i].Get() : nullptr;
        if (w && w->pendingWork) {
            w->nextInWorkList = remaining;
            remaining = w;
        }
    }
    std::free(order);
    std::free(stays);
    return remaining;
}

void ReadClock(int* seconds, int* microseconds)
{
    if (Events().clock) {
        Events().clock(seconds, microseconds);
        return;
    }
    std::int64_t count = 0, frequency = 1;
    LayerPlatform().PerformanceCounter(&count, &frequency);
    const std::int64_t whole = count / frequency;
    *seconds = static_cast<int>(whole);
    *microseconds = static_cast<int>(static_cast<double>(count) / static_cast<double>(frequency) * 1000000.0 -
                                     static_cast<double>(whole) * 1000000.0);
    if (*microseconds < 0) *microseconds = 0;
    if (*microseconds > 999999) *microseconds = 999999;
}

void RunDueTimers()
{
    EventState& events = Events();
    int seconds = 0, microseconds = 0;
    ReadClock(&seconds, &microseconds);
    while (events.timerList && NotLater(*events.timerList, seconds, microseconds)) {
        TimerEntry* timer = events.timerList;
        events.timerList = timer->next;
        timer->callback(timer->value);
        timer->next = events.freeTimerList;
        events.freeTimerList = timer;
    }
}

namespace {

void PumpMessages(int waitLimit)
{
    Platform& platform = LayerPlatform();
    if (!platform.EventsPending()) platform.WaitForEvents(waitLimit);
    platform.DispatchPendingEvents();
}

void WaitForEventOrTimer(int waitLimit)
{
    Platform& platform = LayerPlatform();
    EventState& events = Events();
    if (platform.EventsPending()) {
        PumpMessages(waitLimit);
        return;
    }
    int seconds = 0, microseconds = 0;
    ReadClock(&seconds, &microseconds);
    long long waitSeconds = 0, waitMicroseconds = 0;
    const TimerEntry& first = *events.timerList;
    if (!NotLater(first, seconds, microseconds)) {
        waitSeconds = first.seconds - seconds;
        waitMicroseconds = first.microseconds - microseconds;
        if (waitMicroseconds < 0) {
            waitMicroseconds += 1000000;
            --waitSeconds;
        }
    }
    // Round up so the wait never ends just before the deadline and spins.
    long long milliseconds = waitSeconds * 1000 + (waitMicroseconds + 999) / 1000;
    if (waitLimit >= 0 && milliseconds > waitLimit) milliseconds = waitLimit;
    platform.WaitForEvents(static_cast<int>(milliseconds > 0x7FFFFFFF ? 0x7FFFFFFF : milliseconds));
    if (platform.EventsPending()) PumpMessages(waitLimit);
    else if (events.timerList) RunDueTimers();
}

}  // namespace

void MainLoopTurn(int waitLimit)
{
    LayerState& layer = Layer();
    EventState& events = Events();
    Platform& platform = LayerPlatform();
    if (layer.workList) {
        LayerWindow* chain = layer.workList;
        layer.workList = nullptr;
        LayerWindow* remaining = ProcessWorkList(chain);
        if (remaining) {
            LayerWindow** tail = &layer.workList;
            while (*tail) tail = &(*tail)->nextInWorkList;
            *tail = remaining;
        }
    }
    if (events.idleCallback || layer.workList) {
        if (platform.EventsPending()) PumpMessages(waitLimit);
        else if (events.timerList) RunDueTimers();
        if (events.idleCallback) events.idleCallback();
    } else if (events.timerList) {
        WaitForEventOrTimer(waitLimit);
    } else {
        PumpMessages(waitLimit);
    }
}

}  // namespace glwin

using namespace glwin;

extern "C" {

void glutIdleFunc(GlutIdleFunc func)
{
    Events().idleCallback = func;
}

void glutTimerFunc(unsigned int millis, GlutTimerFunc func, int value)
{
    if (!func) return;
    EventState& events = Events();
    TimerEntry* timer = events.freeTimerList;
    if (timer) {
        events.freeTimerList = timer->next;
    } else {
        timer = new (std::nothrow) TimerEntry;
        if (!timer) ReportOutOfMemory();
    }
    timer->callback = func;
    timer->value = value;

    int nowSeconds = 0, nowMicroseconds = 0;
    ReadClock(&nowSeconds, &nowMicroseconds);
    long long seconds = millis / 1000;
    long long microseconds = static_cast<long long>(millis % 1000) * 1000 + nowMicroseconds;
    if (microseconds >= 1000000) {
        microseconds -= 1000000;
        seconds += nowSeconds + 1;
    } else {
        seconds += nowSeconds;
    }
    timer->seconds = static_cast<int>(seconds > 0x7FFFFFFF ? 0x7FFFFFFF : seconds);
    timer->microseconds = static_cast<int>(microseconds);

    TimerEntry** link = &events.timerList;
    while (*link && Earlier(**link, timer->seconds, timer->microseconds)) link = &(*link)->next;
    timer->next = *link;
    *link = timer;
}

void glutMainLoop(void)
{
    if (Layer().windowTableSize == 0) ReportUsageError("main loop entered with no windows created.");
    for (;;) MainLoopTurn(-1);
}

}  // extern "C"
