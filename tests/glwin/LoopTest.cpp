// The work list, window status, timers and the main loop: the same table on every platform.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <glwin/glwin.h>

#include "ChildProcess.h"
#include "EventHandler.h"
#include "LayerState.h"
#include "LoopTurns.h"
#include "MainLoop.h"

using namespace glwin;

namespace {

TEST(LayerEvents, WorkListRunsOldestFirstMergesAndDropsRequests)
{
    ChildResult result = RunChild([] {
        for (int i = 0; i < 4; ++i) {
            glutCreateWindow("w");
            Layer().currentWindow->desiredMapState = MapNeverShown;
            glutDisplayFunc([](int w) {
                Note("display %d", w);
                if (w == 3 || w == 5) glutPostWindowRedisplay(w);  // asks again during its own pass
            });
        }
        LayerWindow* chain = Layer().workList;
        Layer().workList = nullptr;
        ProcessWorkList(chain);  // the creation pass: nothing shown
        for (int n = 2; n <= 5; ++n) Layer().windowTable[n - 1]->shown = 1;
        Layer().windowTable[4 - 1]->visibilityState = GLUT_HIDDEN;
        Layer().windowTable[4 - 1]->forceReshape = false;
        for (int n : {3, 2, 5, 2, 4, 3}) glutPostWindowRedisplay(n);
        for (int n = 2; n <= 5; ++n) Layer().windowTable[n - 1]->forceReshape = false;
        chain = Layer().workList;
        Layer().workList = nullptr;
        LayerWindow* remaining = ProcessWorkList(chain);
        std::string left;
        for (LayerWindow* w = remaining; w; w = w->nextInWorkList) left += " " + std::to_string(w->number + 1);
        Note("remaining:%s", left.c_str());
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.notes, "display 3\ndisplay 2\ndisplay 5\nremaining: 5 3\n");
}

TEST(LayerEvents, WindowStatusReachesChildrenAndTheVisibilityAdapter)
{
    ChildResult result = RunChild([] {
        const int top = glutCreateWindow("top");
        glutWindowStatusFunc([](int w, int s) { Note("status %d %d current %d", w, s, glutGetWindow()); });
        const int child = glutCreateSubWindow(top, 0, 0, 10, 10);
        glutVisibilityFunc([](int w, int v) { Note("visibility %d %d current %d", w, v, glutGetWindow()); });
        glutSetWindow(1);
        UpdateWindowStatus(Layer().windowTable[top - 1], GLUT_FULLY_RETAINED);
        UpdateWindowStatus(Layer().windowTable[top - 1], GLUT_FULLY_RETAINED);  // unchanged: no calls
        UpdateWindowStatus(Layer().windowTable[top - 1], GLUT_HIDDEN);
        glutPostWindowRedisplay(child);
        Note("redisplay queued while hidden %d", (Layer().windowTable[child - 1]->pendingWork & RedisplayWork) != 0);
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes,
              "status 2 1 current 2\nvisibility 3 1 current 3\n"
              "status 2 0 current 2\nvisibility 3 0 current 3\n"
              "redisplay queued while hidden 0\n");
}

int g_clockMicroseconds = 0;

TEST(LayerTimers, DeadlineOrderZeroTimersAndTimersAddedByTimers)
{
    ChildResult result = RunChild([] {
        Events().clock = [](int* s, int* us) {
            *s = 1;
            *us = g_clockMicroseconds;
        };
        glutTimerFunc(5, [](int v) { Note("timer %d", v); }, 1);
        glutTimerFunc(5, [](int v) { Note("timer %d", v); }, 2);
        glutTimerFunc(3, [](int v) { Note("timer %d", v); }, 3);
        glutTimerFunc(0, [](int v) {
            Note("timer %d", v);
            glutTimerFunc(0, [](int w) { Note("timer %d (added by a timer)", w); }, 5);
        }, 4);
        Note("registered");
        RunDueTimers();
        Note("-- at 3 ms");
        g_clockMicroseconds = 3000;
        RunDueTimers();
        Note("-- at 5 ms");
        g_clockMicroseconds = 5000;
        RunDueTimers();
        Note("pending %d", Events().timerList != nullptr);
        // Fired entries are reused.
        TimerEntry* reused = Events().freeTimerList;
        glutTimerFunc(1, [](int) {}, 0);
        Note("entry reused %d", Events().timerList == reused);
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes,
              "registered\ntimer 4\ntimer 5 (added by a timer)\n"
              "-- at 3 ms\ntimer 3\n"
              "-- at 5 ms\ntimer 2\ntimer 1\n"
              "pending 0\nentry reused 1\n");
}

// A deadline less than a second away can still lie in the next second.
TEST(LayerTimers, DeadlinesCarryIntoTheNextSecond)
{
    ChildResult result = RunChild([] {
        Events().clock = [](int* s, int* us) {
            *s = g_clockMicroseconds / 1000000;
            *us = g_clockMicroseconds % 1000000;
        };
        g_clockMicroseconds = 1999000;
        glutTimerFunc(5, [](int v) { Note("timer %d", v); }, 1);
        glutTimerFunc(1001, [](int v) { Note("timer %d", v); }, 2);
        glutTimerFunc(1, [](int v) { Note("timer %d", v); }, 3);
        for (int now : {1999999, 2000000, 2003999, 2004000, 2999999, 3000000}) {
            Note("-- at %d us", now);
            g_clockMicroseconds = now;
            RunDueTimers();
        }
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes,
              "-- at 1999999 us\n"
              "-- at 2000000 us\ntimer 3\n"
              "-- at 2003999 us\n"
              "-- at 2004000 us\ntimer 1\n"
              "-- at 2999999 us\n"
              "-- at 3000000 us\ntimer 2\n");
}

TEST(LayerTimers, MainLoopRunsTimersAndEndsOnlyAsAsked)
{
    ChildResult result = RunChild([] {
        glutCreateWindow("w");
        glutDisplayFunc([](int) {});
        glutTimerFunc(50, [](int) {
            Note("timer");
            std::exit(4);
        }, 0);
        glutMainLoop();
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.notes, "timer\n");

    result = RunChild([] { glutMainLoop(); });
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.status, SIGABRT);
    EXPECT_EQ(result.err, "GLUT: Fatal API Usage in (unamed): main loop entered with no windows created.\n");
}

TEST(LayerEvents, MissingDisplayCallbackIsFatal)
{
    ChildResult result = RunChild([] {
        __glutCreateWindowWithExit("w", NotingExit);
        // The window's first display ends the program.
        TurnUntil([] { return false; }, 10000);
        Note("not reached");
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.notes, "exit(1)\n");
    EXPECT_EQ(result.err,
              "GLUT: Warning in (unamed): The following is a new check for GLUT 3.0; update your code.\n"
              "GLUT: Fatal Error in (unamed): redisplay needed for window 2, but no display callback.\n");

    result = RunChild([] {
        __glutCreateWindowWithExit("w", NotingExit);
        glutDisplayFunc(nullptr);
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "GLUT: Fatal Error in (unamed): NULL display callback not allowed in GLUT 3.0; update your code.\n");
}

}  // namespace
