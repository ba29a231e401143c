// Callbacks that queue, select, destroy or replace windows while the layer is handling them;
// each case in a fresh process.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <GL/glx.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <glwin/glwin.h>

#include "ChildProcess.h"
#include "EventHandler.h"
#include "LayerState.h"
#include "x11/SettleLayer.h"
#include "x11/X11Platform.h"

using namespace glwin;

namespace {

int g_displays[8];

void Stop(int)
{
    Note("timer after displays of 2: %d, of 3: %d", g_displays[2] >= 5, g_displays[3] >= 5);
    std::exit(0);
}

// Counts a display; once both windows have been drawn often enough, a timer ends the program,
// so a loop that stops calling back or stops serving timers never gets there.
void Count(int window)
{
    static bool stopping = false;
    ++g_displays[window];
    if (!stopping && g_displays[2] >= 5 && g_displays[3] >= 5) {
        stopping = true;
        glutTimerFunc(0, Stop, 0);
    }
}

TEST(LayerCallbacks, RedisplaysPostedFromInsideAPassKeepTheLoopRunning)
{
    const struct {
        const char* what;
        bool glDebug;
        void (*display)(int);
    } cases[] = {
        {"each posts the other", false,
         [](int w) {
             Count(w);
             glutPostWindowRedisplay(w == 2 ? 3 : 2);
         }},
        // Selecting a window queues its error report; window 2 has left the chain by then.
        {"selecting a handled window", true,
         [](int w) {
             Count(w);
             if (w == 3) {
                 glutSetWindow(2);
                 glutSetWindow(3);
                 glutPostWindowRedisplay(2);
                 glutPostWindowRedisplay(3);
             }
         }},
    };
    for (const auto& c : cases) {
        ChildResult result = RunChild([&c] {
            char name[] = "callbacks";
            char debug[] = "-gldebug";
            char* argv[] = {name, debug, nullptr};
            int argc = c.glDebug ? 2 : 1;
            glutInit(&argc, argv);
            glutInitWindowPosition(0, 0);
            glutCreateWindow("two");
            glutDisplayFunc(c.display);
            glutInitWindowPosition(400, 0);
            glutCreateWindow("three");
            glutDisplayFunc(c.display);
            glutMainLoop();
        });
        EXPECT_TRUE(result.exited) << c.what;
        EXPECT_EQ(result.status, 0) << c.what;
        EXPECT_EQ(result.notes, "timer after displays of 2: 1, of 3: 1\n") << c.what;
        EXPECT_EQ(result.err, "") << c.what;
    }
}

// The new record can take the old one's slot and address; the pass must tell them apart.
TEST(LayerCallbacks, ADisplayCallbackThatReplacesItsWindowGetsTheNewOneShown)
{
    ChildResult result = RunChild([] {
        glutCreateWindow("old");
        glutDisplayFunc([](int w) {
            Note("old display %d", w);
            glutDestroyWindow(w);
            Note("new window %d", glutCreateWindow("new"));
            glutDisplayFunc([](int n) {
                Note("new display %d", n);
                std::exit(0);
            });
        });
        glutMainLoop();
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes, "old display 2\nnew window 2\nnew display 2\n");
    EXPECT_EQ(result.err, "");
}

// Any callback may destroy any window, its own and its parent included; the layer must not
// touch the freed record afterwards (the sanitizer build reports it if it does).
TEST(LayerCallbacks, CallbacksMayDestroyTheirOwnWindowOrItsParent)
{
    const struct {
        const char* what;
        std::function<void()> body;
        const char* notes;
    } cases[] = {
        {"the first reshape",
         [] {
             glutCreateWindow("w");
             glutReshapeFunc([](int w, int width, int height) {
                 Note("reshape %d %d x %d", w, width, height);
                 glutDestroyWindow(w);
             });
             glutDisplayFunc([](int w) { Note("display %d", w); });
             Note("settled %d", SettleLayer());
         },
         "reshape 2 300 x 300\nsettled 1\n"},
        {"a reshape from another client's resize",
         [] {
             glutCreateWindow("w");
             glutReshapeFunc([](int w, int width, int height) {
                 Note("reshape %d %d x %d", w, width, height);
                 if (width == 320) glutDestroyWindow(w);
             });
             glutDisplayFunc([](int) {});
             SettleLayer();
             Display* other = XOpenDisplay(nullptr);
             XResizeWindow(other, Layer().windowTable[1]->window, 320, 240);
             XCloseDisplay(other);
             Note("settled %d", SettleLayer());
         },
         "reshape 2 300 x 300\nreshape 2 320 x 240\nsettled 1\n"},
        {"a subwindow's status callback destroying it",
         [] {
             const int top = glutCreateWindow("top");
             for (int i = 0; i < 2; ++i) {
                 glutCreateSubWindow(top, 0, 0, 10, 10);
                 glutWindowStatusFunc([](int w, int s) {
                     Note("status %d %d", w, s);
                     if (w == 4) glutDestroyWindow(w);
                 });
             }
             UpdateWindowStatus(Layer().windowTable[top - 1], GLUT_FULLY_RETAINED);
             Note("slots %d %d", Layer().windowTable[2] != nullptr, Layer().windowTable[3] != nullptr);
         },
         "status 4 1\nstatus 3 1\nslots 1 0\n"},
        {"a subwindow's status callback destroying its parent",
         [] {
             const int top = glutCreateWindow("top");
             glutWindowStatusFunc([](int w, int s) { Note("status %d %d", w, s); });
             for (int i = 0; i < 2; ++i) {
                 glutCreateSubWindow(top, 0, 0, 10, 10);
                 glutWindowStatusFunc([](int w, int s) {
                     Note("status %d %d", w, s);
                     glutDestroyWindow(2);
                 });
             }
             UpdateWindowStatus(Layer().windowTable[top - 1], GLUT_FULLY_RETAINED);
             Note("table %d %d %d, current %d", Layer().windowTable[1] != nullptr, Layer().windowTable[2] != nullptr,
                  Layer().windowTable[3] != nullptr, glutGetWindow());
         },
         "status 2 1\nstatus 4 1\ntable 0 0 0, current 0\n"},
    };
    for (const auto& c : cases) {
        ChildResult result = RunChild(c.body);
        EXPECT_TRUE(result.exited) << c.what;
        EXPECT_EQ(result.status, 0) << c.what;
        EXPECT_EQ(result.notes, c.notes) << c.what;
        EXPECT_EQ(result.err, "") << c.what;
    }
}

// A list compiled in one window's context, and whether another's can call it.
TEST(LayerCallbacks, SharingAfterTheShareContextWindowIsGoneGivesOwnLists)
{
    ChildResult result = RunChild([] {
        glutCreateWindow("a");
        glutDestroyWindow(1);
        glutShareContext(1);
        const int b = glutCreateWindow("b");
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        glEndList();
        const int c = glutCreateWindow("c");
        Note("created %d and %d; c sees b's list %d; shared context %d", b, c, glIsList(list),
             Layer().sharedContext != nullptr);
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes, "created 1 and 3; c sees b's list 0; shared context 0\n");
    EXPECT_EQ(result.err, "");
}

// Unbinding or deleting a context whose drawable is already gone reads freed memory in some
// drivers (softpipe flushes the drawing left in it).
TEST(LayerCallbacks, DestroyingAWindowLeavesNothingBoundToIt)
{
    ChildResult result = RunChild([] {
        char name[] = "destroy";
        char* argv[] = {name, nullptr};
        int argc = 1;
        glutInit(&argc, argv);
        // Drawn into the back buffer: softpipe reads an unmapped window's front buffer back
        // from the server, which refuses.
        glutInitDisplayMode(GLUT_DOUBLE);
        const int a = glutCreateWindow("a");
        glClear(GL_COLOR_BUFFER_BIT);
        const int b = glutCreateWindow("b");
        // The layer's current window is b while a's context is bound, as after a draw of a.
        LayerWindow* first = Layer().windowTable[a - 1];
        LayerPlatform().MakeCurrent(first->deviceContext, first->renderingContext);
        glutDestroyWindow(a);
        Note("after destroying %d: context bound %d, current %d", a, glXGetCurrentContext() != nullptr,
             glutGetWindow());
        glutDestroyWindow(b);
        Note("after destroying %d: context bound %d, current %d", b, glXGetCurrentContext() != nullptr,
             glutGetWindow());
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes,
              "after destroying 2: context bound 0, current 3\n"
              "after destroying 3: context bound 0, current 0\n");
    EXPECT_EQ(result.err, "");
}

}  // namespace
