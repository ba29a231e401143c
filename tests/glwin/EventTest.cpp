// Real X events to real layer windows, the work list, window status and timers; each case in a
// fresh process.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <glwin/glwin.h>

#include "ChildProcess.h"
#include "EventHandler.h"
#include "LayerState.h"
#include "x11/TestDisplay.h"
#include "x11/SettleLayer.h"

using namespace glwin;

namespace {

// A second client that moves the pointer, presses buttons and keys and changes windows; after
// each step the layer has handled all that the step caused.
class Driver {
public:
    Driver() : display_(XOpenDisplay(nullptr)) {}
    ~Driver() { XCloseDisplay(display_); }
    Display* display() { return display_; }
    void Done()
    {
        XSync(display_, False);
        if (!SettleLayer()) {
            Note("the layer did not settle");
            std::exit(3);
        }
    }
    void MoveTo(int x, int y)
    {
        XTestFakeMotionEvent(display_, 0, x, y, CurrentTime);
        Done();
    }
    void Button(unsigned button, bool press)
    {
        XTestFakeButtonEvent(display_, button, press, CurrentTime);
        Done();
    }
    void Key(bool press)
    {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XK_a), press, CurrentTime);
        Done();
    }

private:
    Display* display_;
};

// Tests that move the pointer and the focus: each test process has its server to itself.
class LayerInput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(server.name(), "") << "no X server to run on (DISPLAY)"; }
    TestDisplay server;
};

TEST_F(LayerInput, RealEventsReachTheCallbacksWithTheWindowNumber)
{
    ChildResult result = server.RunChild([] {
        glutInitWindowPosition(100, 100);
        glutInitWindowSize(200, 150);
        const int n = __glutCreateWindowWithExit("events", NotingExit);
        glutDisplayFunc([](int w) { Note("display %d", w); });
        glutReshapeFunc([](int w, int width, int height) { Note("reshape %d %d x %d", w, width, height); });
        glutEntryFunc([](int w, int state) { Note("entry %d %d", w, state); });
        glutMouseFunc([](int w, int b, int s, int x, int y) { Note("mouse %d button %d state %d at %d, %d", w, b, s, x, y); });
        glutMotionFunc([](int w, int x, int y) { Note("motion %d at %d, %d", w, x, y); });
        glutPassiveMotionFunc([](int w, int x, int y) { Note("passive %d at %d, %d", w, x, y); });
        glutWheelFunc([](int w, unsigned word) {
            Note("wheel %d distance %d", w, static_cast<std::int16_t>(word >> 16));
        });
        glutInitWindowPosition(600, 600);
        glutCreateWindow("other");  // current now; callbacks still get their own window's number
        glutDisplayFunc([](int) {});
        Driver driver;
        driver.Done();
        Note("-- shown, resize");
        const Window window = Layer().windowTable[n - 1]->window;
        XResizeWindow(driver.display(), window, 320, 240);
        driver.Done();
        Note("-- focus");
        XSetInputFocus(driver.display(), window, RevertToNone, CurrentTime);
        driver.Done();
        XSetInputFocus(driver.display(), PointerRoot, RevertToNone, CurrentTime);
        driver.Done();
        Note("-- pointer");
        driver.MoveTo(110, 120);
        driver.Button(1, true);
        driver.MoveTo(50, 60);  // outside, while held
        driver.Button(1, false);
        driver.MoveTo(130, 140);
        driver.Button(3, true);
        driver.Button(3, false);
        driver.Button(4, true);
        driver.Button(4, false);
        driver.Key(true);
        driver.Key(false);
        Note("-- close");
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(driver.display(), "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(driver.display(), "WM_DELETE_WINDOW", False));
        XSendEvent(driver.display(), window, False, NoEventMask, &close);
        driver.Done();
        Note("not reached");
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes,
              "reshape 2 200 x 150\ndisplay 2\n"
              "-- shown, resize\n"
              "reshape 2 320 x 240\ndisplay 2\n"
              "-- focus\n"
              "entry 2 1\nentry 2 0\n"
              "-- pointer\n"
              "passive 2 at 10, 20\n"
              "mouse 2 button 0 state 0 at 10, 20\n"
              "motion 2 at -50, -40\n"
              "mouse 2 button 0 state 1 at -50, -40\n"
              "passive 2 at 30, 40\n"
              "mouse 2 button 2 state 0 at 30, 40\n"
              "mouse 2 button 2 state 1 at 30, 40\n"
              "wheel 2 distance 120\n"
              "-- close\n"
              "exit(0)\n");
    EXPECT_EQ(result.err, "");
}

// The cursor image shown with the pointer at (x, y), as pixel data and hot spot.
std::string CursorAt(Driver& driver, int x, int y)
{
    driver.MoveTo(x, y);
    XFixesCursorImage* image = XFixesGetCursorImage(driver.display());
    if (!image) return "<none>";
    std::string text = std::to_string(image->width) + "x" + std::to_string(image->height) + "@" +
                       std::to_string(image->xhot) + "," + std::to_string(image->yhot) + ":";
    for (int i = 0; i < image->width * image->height; ++i) text += std::to_string(image->pixels[i]) + ",";
    XFree(image);
    return text;
}

TEST_F(LayerInput, InheritedCursorIsTheParentsOnASubwindowAndTheArrowAtTopLevel)
{
    ChildResult result = server.RunChild([] {
        glutInitWindowPosition(100, 100);
        glutInitWindowSize(200, 200);
        const int top = glutCreateWindow("top");
        glutDisplayFunc([](int) {});
        glutSetCursor(GLUT_CURSOR_CROSSHAIR);
        glutCreateSubWindow(top, 50, 50, 50, 50);
        glutDisplayFunc([](int) {});
        glutInitWindowPosition(400, 100);
        glutCreateWindow("plain");
        glutDisplayFunc([](int) {});
        glutInitWindowPosition(700, 100);
        glutCreateWindow("arrow");
        glutDisplayFunc([](int) {});
        glutSetCursor(GLUT_CURSOR_RIGHT_ARROW);
        Driver driver;
        driver.Done();
        const std::string parent = CursorAt(driver, 110, 110);
        const std::string child = CursorAt(driver, 160, 160);
        const std::string plain = CursorAt(driver, 450, 150);
        const std::string arrow = CursorAt(driver, 750, 150);
        Note("subwindow shows the parent's %d, top level inherits the arrow %d, they differ %d", child == parent,
             plain == arrow, parent != arrow);
        glutSetWindow(top);
        glutSetCursor(GLUT_CURSOR_TEXT);  // the wait cursor may be animated
        const std::string parentNow = CursorAt(driver, 110, 110);
        const std::string childNow = CursorAt(driver, 160, 160);
        Note("subwindow follows a change of its parent %d", childNow == parentNow && childNow != parent);
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.notes,
              "subwindow shows the parent's 1, top level inherits the arrow 1, they differ 1\n"
              "subwindow follows a change of its parent 1\n");
}

// Focus notifications for the window under the pointer, or for the windows between the old
// and the new focus, are no entry or exit of theirs.
TEST_F(LayerInput, EntryFollowsOnlyTheWindowThatReallyTakesOrLosesTheFocus)
{
    ChildResult result = server.RunChild([] {
        glutInitWindowPosition(100, 100);
        glutInitWindowSize(200, 200);
        const int top = glutCreateWindow("top");
        glutDisplayFunc([](int) {});
        glutEntryFunc([](int w, int state) { Note("entry %d %d", w, state); });
        const int sub = glutCreateSubWindow(top, 50, 50, 50, 50);
        glutDisplayFunc([](int) {});
        glutEntryFunc([](int w, int state) { Note("entry %d %d", w, state); });
        Driver driver;
        driver.MoveTo(170, 170);  // over the subwindow
        Note("-- top");
        XSetInputFocus(driver.display(), Layer().windowTable[top - 1]->window, RevertToNone, CurrentTime);
        driver.Done();
        Note("-- subwindow");
        XSetInputFocus(driver.display(), Layer().windowTable[sub - 1]->window, RevertToNone, CurrentTime);
        driver.Done();
        Note("-- none");
        XSetInputFocus(driver.display(), None, RevertToNone, CurrentTime);
        driver.Done();
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.notes,
              "-- top\nentry 2 1\n"
              "-- subwindow\nentry 2 0\nentry 3 1\n"
              "-- none\nentry 3 0\n");
}

// Without a window manager the state hint means nothing: the windows stay unmapped, the
// share-context window included, and the status says minimised.
TEST(LayerEvents, IconicStartWithoutAWindowManagerShowsNothing)
{
    ChildResult result = RunChild([] {
        char name[] = "iconic";
        char iconic[] = "-iconic";
        char* argv[] = {name, iconic, nullptr};
        int argc = 2;
        glutInit(&argc, argv);
        glutCreateWindow("w");
        glutDisplayFunc([](int w) { Note("display %d", w); });
        glutWindowStatusFunc([](int w, int s) { Note("status %d %d", w, s); });
        Note("settled %d", SettleLayer());
        Display* other = XOpenDisplay(nullptr);
        XWindowAttributes share{}, window{};
        XGetWindowAttributes(other, Layer().windowTable[0]->window, &share);
        XGetWindowAttributes(other, Layer().windowTable[1]->window, &window);
        Note("viewable %d %d", share.map_state == IsViewable, window.map_state == IsViewable);
        XCloseDisplay(other);
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.notes, "status 2 0\nsettled 1\nviewable 0 0\n");
}

// The wheel towards the user with Shift held, a drag with no motion callback, and a redisplay
// asked for after another client unmapped the window.
TEST_F(LayerInput, WheelDownModifiersDragWithoutMotionCallbackAndUnmappedRedisplay)
{
    ChildResult result = server.RunChild([] {
        glutInitWindowPosition(100, 100);
        glutInitWindowSize(200, 150);
        const int n = glutCreateWindow("w");
        glutDisplayFunc([](int w) { Note("display %d", w); });
        glutPassiveMotionFunc([](int w, int x, int y) { Note("passive %d at %d, %d", w, x, y); });
        glutWheelFunc([](int w, unsigned word) {
            Note("wheel %d distance %d flags 0x%x", w, static_cast<std::int16_t>(word >> 16), word & 0xFFFF);
        });
        glutWindowStatusFunc([](int w, int s) { Note("status %d %d", w, s); });
        Driver driver;
        driver.Done();
        Note("-- wheel");
        driver.MoveTo(150, 150);
        XTestFakeKeyEvent(driver.display(), XKeysymToKeycode(driver.display(), XK_Shift_L), True, CurrentTime);
        driver.Button(5, true);
        driver.Button(5, false);
        XTestFakeKeyEvent(driver.display(), XKeysymToKeycode(driver.display(), XK_Shift_L), False, CurrentTime);
        driver.Done();
        Note("-- drag");
        driver.Button(1, true);
        driver.MoveTo(160, 170);
        driver.Button(1, false);
        Note("-- unmapped");
        XUnmapWindow(driver.display(), Layer().windowTable[n - 1]->window);
        driver.Done();
        glutPostWindowRedisplay(n);
        Note("redisplay queued %d", (Layer().windowTable[n - 1]->pendingWork & RedisplayWork) != 0);
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.notes,
              "status 2 1\ndisplay 2\n"
              "-- wheel\npassive 2 at 50, 50\n"
              "wheel 2 distance -120 flags 0x4\n"
              "-- drag\n"
              "-- unmapped\nstatus 2 0\n"
              "redisplay queued 0\n");
}

}  // namespace
