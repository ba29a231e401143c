// Window creation, the window table and the current window, each case in a fresh process
// against a real X server with Mesa.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <GL/glx.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <glwin/glwin.h>
#include <glwin/glwin_host.h>

#include "ChildProcess.h"
#include "LayerState.h"
#include "x11/SettleLayer.h"
#include "x11/X11Platform.h"

using glwin::Layer;
using glwin::LayerWindow;

namespace {

// Window numbers start at 1 and the table at 0, so number 4 reads windowTable[3]. Nothing checks
// the range, and a destroyed window's slot holds null, so ask only for a number that is still in
// use.
LayerWindow* Record(int number)
{
    return Layer().windowTable[number - 1];
}

// Facts about a layer window read over a separate connection, as another client sees them.
// The layer's own requests are made to reach the server first.
class Observer {
public:
    // The connection is separate from the layer's, so what is read here is the server's state and
    // not anything the layer remembers. The query methods use display_ without a check and need a
    // reachable display.
    Observer() : display_(XOpenDisplay(nullptr)) {}
    static void SyncLayer()
    {
        // XSync sends the layer's buffered requests and waits until the server has processed them.
        // False keeps the events that are already queued, so the layer can still dispatch them
        // afterwards. The cast holds only while the layer runs on its X11 platform.
        XSync(static_cast<glwin::X11Platform&>(glwin::LayerPlatform()).XDisplay(), False);
    }
    ~Observer()
    {
        if (display_) XCloseDisplay(display_);
    }
    std::string Title(Window window)
    {
        SyncLayer();
        char* name = nullptr;
        std::string title = XFetchName(display_, window, &name) && name ? name : "<none>";
        if (name) XFree(name);
        return title;
    }
    // Joins the two strings as "name/class", for example "GLUT/GLUT". Xlib allocates both
    // separately, so each has its own XFree, after the copy is made.
    std::string Class(Window window)
    {
        SyncLayer();
        XClassHint hint{};
        if (!XGetClassHint(display_, window, &hint)) return "<none>";
        std::string text = std::string(hint.res_name) + "/" + hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
        return text;
    }
    // X's own states run from 0 (unmapped) through 1 (mapped below an unmapped ancestor) to 2
    // (viewable), so -1 cannot be mistaken for one of them.
    int MapState(Window window)
    {
        SyncLayer();
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) ? attributes.map_state : -1;
    }
    // Asking about a window that is gone raises an X error, and Xlib's default handler would end
    // the process. A silent handler stands in during the query, and the failed status gives the
    // answer. The handler belongs to the whole process, so the previous one must be put back.
    bool Exists(Window window)
    {
        SyncLayer();
        int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XWindowAttributes attributes{};
        const bool exists = XGetWindowAttributes(display_, window, &attributes) != 0;
        // Brings in errors still on their way while the silent handler is installed, before the
        // previous handler could see them.
        XSync(display_, False);
        XSetErrorHandler(previous);
        return exists;
    }
    // XQueryTree hands back the child list together with the parent, so the list has to be freed
    // even though just the parent is wanted. It is null for a window without children.
    Window Parent(Window window)
    {
        SyncLayer();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(display_, window, &root, &parent, &children, &count);
        if (children) XFree(children);
        return parent;
    }
    Window Root() { return DefaultRootWindow(display_); }
    // The position is relative to the parent window: a subwindow placed at 10, 20 reads as "(10,
    // 20)" wherever its parent stands on the screen.
    std::string Geometry(Window window)
    {
        SyncLayer();
        Window root = 0;
        int x = -1, y = -1;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(display_, window, &root, &x, &y, &width, &height, &border, &depth);
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ") size " + std::to_string(width) + " x " +
               std::to_string(height);
    }

private:
    Display* display_;
};

// Clean includes an empty error stream, so a single warning from the layer fails the test. Tests
// that expect warnings or a fatal error check the fields of the result themselves.
void ExpectCleanExit(const ChildResult& result)
{
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
}

TEST(LayerWindows, TheReportsCallsGiveHiddenWindowsWithTheNewestContextCurrent)
{
    ChildResult result = RunChild([] {
        // The first creation also makes the layer's own share-context window, which takes number
        // 1. The three calls therefore return 2, 3 and 4.
        for (int i = 0; i < 3; ++i) Note("created %d", __glutCreateWindowWithExit("share_context\n", exit));
        // glGetString gives null when no context is current, so an answer here shows that creation
        // left a usable context behind.
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        Note("renderer %s", renderer && *renderer ? "answers" : "missing");
        Note("current is window 4: %d", glXGetCurrentContext() == Record(4)->renderingContext);
        Note("shared context is window 1's: %d", Layer().sharedContext == Record(1)->renderingContext);
        GLint drawBuffer = 0;
        glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
        Note("draws to the front buffer: %d", drawBuffer == GL_FRONT);
        // Lets the layer handle whatever the creations have queued, so that map state 0 below
        // means the windows stay hidden even after a dispatch.
        glwin::HostDispatchPendingEvents();
        Observer observer;
        for (int n = 1; n <= 4; ++n) {
            const Window window = Record(n)->window;
            Note("%d: \"%s\" %s map state %d parent is root %d", n, observer.Title(window).c_str(),
                 observer.Class(window).c_str(), observer.MapState(window), observer.Parent(window) == observer.Root());
        }
        // Window 1 is titled "share_context" and has state 5. The titles of the others end in a
        // newline, which makes them ordinary windows with state 1.
        Note("map states %d %d", Record(1)->desiredMapState, Record(2)->desiredMapState);
    });
    ExpectCleanExit(result);
    EXPECT_EQ(result.notes,
              "created 2\ncreated 3\ncreated 4\n"
              "renderer answers\n"
              "current is window 4: 1\n"
              "shared context is window 1's: 1\n"
              "draws to the front buffer: 1\n"
              "1: \"share_context\" GLUT/GLUT map state 0 parent is root 1\n"
              "2: \"share_context\n\" GLUT/GLUT map state 0 parent is root 1\n"
              "3: \"share_context\n\" GLUT/GLUT map state 0 parent is root 1\n"
              "4: \"share_context\n\" GLUT/GLUT map state 0 parent is root 1\n"
              "map states 5 1\n");
}

TEST(LayerWindows, DisplayModeSetBeforeTheConnectionIsLostAndDefaultsApply)
{
    ChildResult result = RunChild([] {
        // This comes before the first creation, which opens the connection, and has no effect:
        // window 2 is still single-buffered. The same kind of call after that creation does count,
        // as window 3 shows.
        glutInitDisplayMode(GLUT_DOUBLE);
        Note("created %d", glutCreateWindow("first"));
        Note("treated as single %d, double-buffered format %d", Record(2)->treatAsSingle,
             (Record(2)->pixelFormat->dwFlags & glwin::PFD_DOUBLEBUFFER) != 0);
        Observer observer;
        // No size or position was asked for, so this reads the defaults: 300 x 300 at the origin.
        Note("at %s", observer.Geometry(Record(2)->window).c_str());
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
        Note("created %d", glutCreateWindow("second"));
        GLint depthBits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        Note("treated as single %d, depth %d", Record(3)->treatAsSingle, depthBits >= 24);
        // An application's own "share_context" window is never shown and shares nothing new.
        Note("created %d", glutCreateWindow("share_context"));
        Note("map state %d, shared context still window 1's %d", Record(4)->desiredMapState,
             Layer().sharedContext == Record(1)->renderingContext);
    });
    ExpectCleanExit(result);
    EXPECT_EQ(result.notes,
              "created 2\ntreated as single 1, double-buffered format 0\n"
              "at (0, 0) size 300 x 300\n"
              "created 3\ntreated as single 0, depth 1\n"
              "created 4\nmap state 5, shared context still window 1's 1\n");
}

// Compiles a list in the share-context window's context that sets the current colour, then
// reports whether a new window's context can call it.
TEST(LayerWindows, ShareContextOneSharesDisplayListsWithTheFirstContext)
{
    ChildResult result = RunChild([] {
        glutCreateWindow("plain");
        // Creating "plain" made window 2 current, and display lists go to the current context.
        // Without this switch the list would belong to window 2 and the test would say nothing
        // about window 1.
        glutSetWindow(1);
        const GLuint list = glGenLists(1);
        // GL_COMPILE stores the colour command without running it.
        glNewList(list, GL_COMPILE);
        glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
        glEndList();
        // The closing 1 shows that the flag is read at each creation and that sharing with window
        // 1 still works after two windows that did not share.
        for (int flag : {1, 2, 0, 1}) {
            glutShareContext(flag);
            const int window = glutCreateWindow("probe");
            // Zeros differ both from the list's colour and from OpenGL's initial white, so 0.25
            // 0.50 0.75 can come only from the list having run. Calling a list the context does
            // not know leaves the zeros in place.
            glColor4f(0, 0, 0, 0);
            const bool isList = glIsList(list);
            glCallList(list);
            GLfloat colour[4] = {};
            glGetFloatv(GL_CURRENT_COLOR, colour);
            Note("flag %d window %d: list %d colour %.2f %.2f %.2f", flag, window, isList, colour[0], colour[1],
                 colour[2]);
            while (glGetError() != GL_NO_ERROR) {
            }
        }
    });
    ExpectCleanExit(result);
    EXPECT_EQ(result.notes,
              "flag 1 window 3: list 1 colour 0.25 0.50 0.75\n"
              "flag 2 window 4: list 0 colour 0.00 0.00 0.00\n"
              "flag 0 window 5: list 0 colour 0.00 0.00 0.00\n"
              "flag 1 window 6: list 1 colour 0.25 0.50 0.75\n");
}

// X has no empty windows: one asked for with no width or height, or a negative one, is still
// created and shown, one pixel wide or high, while the layer keeps the size it was asked for.
TEST(LayerWindows, WindowsOfNoOrNegativeSizeAreCreatedAndShown)
{
    ChildResult result = RunChild([] {
        // Callbacks go to the current window, and each creation makes the new window current. This
        // must therefore run straight after the creation it is meant for.
        auto callbacks = [] {
            glutDisplayFunc([](int w) { Note("display %d", w); });
            glutReshapeFunc([](int w, int width, int height) { Note("reshape %d %d x %d", w, width, height); });
        };
        glutInitWindowSize(0, 0);
        const int empty = glutCreateWindow("empty");
        callbacks();
        // The size set by glutInitWindowSize stays in force for later windows, so the parent needs
        // its own or it would be asked for at 0 x 0 too.
        glutInitWindowSize(100, 100);
        const int parent = glutCreateWindow("parent");
        // An empty callback keeps window 3 out of the notes. The parent must be shown as well,
        // since a subwindow is viewable only when its ancestors are mapped.
        glutDisplayFunc([](int) {});
        const int negative = glutCreateSubWindow(parent, 10, 20, -5, 30);
        callbacks();
        Note("settled %d", SettleLayer());
        Observer observer;
        for (int n : {empty, negative})
            Note("%d: map state %d at %s", n, observer.MapState(Record(n)->window),
                 observer.Geometry(Record(n)->window).c_str());
    });
    ExpectCleanExit(result);
    // The callbacks report the size asked for, -5 x 30, while the server reports 1 x 30: just the
    // side that is not positive is raised to one. Their notes stand before "settled 1" because
    // they run while the layer settles.
    EXPECT_EQ(result.notes,
              "reshape 2 0 x 0\ndisplay 2\nreshape 4 -5 x 30\ndisplay 4\n"
              "settled 1\n"
              "2: map state 2 at (0, 0) size 1 x 1\n"
              "4: map state 2 at (10, 20) size 1 x 30\n");
}

TEST(LayerWindows, DestroyedNumbersAreReusedAndTheCurrentWindowIsCleared)
{
    ChildResult result = RunChild([] {
        for (int i = 0; i < 3; ++i) glutCreateWindow("w");
        // The native id is saved now because Record(3) is null once the window is destroyed.
        const Window three = Record(3)->window;
        glutSetWindow(2);
        glutDestroyWindow(3);
        // The slot is emptied but the table does not shrink: its size stays 4, and number 3
        // becomes free for the next creation.
        Note("after destroying 3 (not current): current %d, slot empty %d, table %d", glutGetWindow(),
             Layer().windowTable[2] == nullptr, Layer().windowTableSize);
        Observer observer;
        Note("native window gone %d", !observer.Exists(three));
        Note("next creation %d", glutCreateWindow("again"));
        glutDestroyWindow(3);
        Note("after destroying the current window: current %d, context %d", glutGetWindow(),
             glXGetCurrentContext() != nullptr);
        // Created in a statement of its own because the order in which arguments are evaluated is
        // not fixed. x fills the free slot 3; with 1 to 4 then taken, y extends the table and gets
        // 5.
        const int x = glutCreateWindow("x");
        Note("next creation %d, then %d", x, glutCreateWindow("y"));
    });
    ExpectCleanExit(result);
    EXPECT_EQ(result.notes,
              "after destroying 3 (not current): current 2, slot empty 1, table 4\n"
              "native window gone 1\n"
              "next creation 3\n"
              "after destroying the current window: current 0, context 0\n"
              "next creation 3, then 5\n");
}

TEST(LayerWindows, DestroyingAWindowTakesItsSubwindowsAndUnlinksOnlyIt)
{
    ChildResult result = RunChild([] {
        const int top = glutCreateWindow("top");
        const int a = glutCreateSubWindow(top, 10, 20, 50, 40);
        const int b = glutCreateSubWindow(top, -5, 0, 30, 30);
        const int aa = glutCreateSubWindow(a, 1, 1, 5, 5);
        Note("numbers %d %d %d %d", top, a, b, aa);
        Observer observer;
        Note("native parents %d %d %d", observer.Parent(Record(a)->window) == Record(top)->window,
             observer.Parent(Record(b)->window) == Record(top)->window,
             observer.Parent(Record(aa)->window) == Record(a)->window);
        // The number field counts from 0, hence the + 1. A new child goes to the front of the
        // list, so b (4) comes before a (3), and aa hangs below a.
        Note("children of top: first %d then %d", Record(top)->firstChild->number + 1,
             Record(top)->firstChild->nextSibling->number + 1);
        // Both native ids are needed after the records are gone, so they are read before the
        // destruction.
        const Window aWindow = Record(a)->window, aaWindow = Record(aa)->window;
        glutDestroyWindow(a);
        Note("after destroying %d: slots %d %d, natives gone %d %d", a, Layer().windowTable[a - 1] == nullptr,
             Layer().windowTable[aa - 1] == nullptr, !observer.Exists(aWindow), !observer.Exists(aaWindow));
        // Removing a must leave its sibling linked: b is now the first child and has no next one.
        Note("children of top: %d, next %d", Record(top)->firstChild->number + 1,
             Record(top)->firstChild->nextSibling != nullptr);
        // b is never destroyed by its own number, so its disappearance shows that destroying top
        // reaches its remaining child.
        const Window bWindow = Record(b)->window;
        glutDestroyWindow(top);
        Note("after destroying top: slots %d %d, native %d", Layer().windowTable[top - 1] == nullptr,
             Layer().windowTable[b - 1] == nullptr, !observer.Exists(bWindow));
        Note("share-context window kept %d", Layer().windowTable[0] != nullptr);
    });
    ExpectCleanExit(result);
    EXPECT_EQ(result.notes,
              "numbers 2 3 4 5\n"
              "native parents 1 1 1\n"
              "children of top: first 4 then 3\n"
              "after destroying 3: slots 1 1, natives gone 1 1\n"
              "children of top: 4, next 0\n"
              "after destroying top: slots 1 1, native 1\n"
              "share-context window kept 1\n");
}

TEST(LayerWindows, SetWindowWithABogusNumberWarnsAndChangesNothing)
{
    ChildResult result = RunChild([] {
        glutCreateWindow("a");
        glutCreateWindow("b");
        glutSetWindow(2);
        // Leaves an empty slot inside the table, so number 3 is within range but names no window.
        glutDestroyWindow(3);
        const GLXContext before = glXGetCurrentContext();
        // Four ways to be bogus: 0 lies below the first number, 4 beyond the table of three, 3 is
        // the emptied slot, and -1 is negative.
        for (int number : {0, 4, 3, -1}) {
            glutSetWindow(number);
            Note("after %d: current %d, context unchanged %d", number, glutGetWindow(), glXGetCurrentContext() == before);
        }
        // Entries that differ tell a chosen index from an ignored one.
        Layer().rootWindowTable[1] = Record(2)->window;
        Layer().rootWindowTable[2] = Record(1)->window;
        // Index 1 is accepted; 3 and -1 must be ignored without resetting the choice. That c still
        // becomes a child of window 2 proves it.
        glutSetRootWindow(1);
        glutSetRootWindow(3);
        glutSetRootWindow(-1);
        const int c = glutCreateWindow("c");
        Observer observer;
        Note("index 1 makes %d a child of window 2: %d", c, observer.Parent(Record(c)->window) == Record(2)->window);
        glutSetRootWindow(0);
        const int d = glutCreateWindow("d");
        Note("the empty entry 0 leaves %d parentless %d", d, observer.Parent(Record(d)->window) == observer.Root());
    });
    // ExpectCleanExit does not fit here, because the error stream is expected to hold warnings.
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes,
              "after 0: current 2, context unchanged 1\n"
              "after 4: current 2, context unchanged 1\n"
              "after 3: current 2, context unchanged 1\n"
              "after -1: current 2, context unchanged 1\n"
              "index 1 makes 3 a child of window 2: 1\n"
              "the empty entry 0 leaves 4 parentless 1\n");
    // One warning for each of the four bogus window numbers. The ignored root indices add none.
    // The spelling "unamed" is the layer's own and must match exactly.
    const std::string warning = "GLUT: Warning in (unamed): glutSetWindow attempted on bogus window.\n";
    EXPECT_EQ(result.err, warning + warning + warning + warning);
}

TEST(LayerWindows, FatalCreationErrorsCallTheExitFunctionAndEndWithStatusOne)
{
    // No case may reach its "returned" note. NotingExit notes the status and returns, so the notes
    // also show that the layer ends the process itself when the exit function comes back.
    const struct {
        const char* what;
        std::function<void()> body;
        const char* err;
    } cases[] = {
        {"luminance",
         [] {
             // The exit function given here stays in force: the failing second creation passes
             // none, and NotingExit is still called.
             __glutCreateWindowWithExit("first", NotingExit);
             glutInitDisplayMode(GLUT_LUMINANCE);
             glutCreateWindow("second");
             Note("returned");
         },
         "GLUT: Fatal Error in (unamed): pixel format with necessary capabilities not found.\n"},
        {"colour index",
         [] {
             __glutCreateWindowWithExit("first", NotingExit);
             glutInitDisplayMode(GLUT_INDEX);
             glutCreateWindow("second");
             Note("returned");
         },
         "GLUT: Fatal Error in (unamed): pixel format with necessary capabilities not found.\n"},
        {"no display",
         [] {
             // The environment changes inside the child alone, so later cases still find the
             // display.
             unsetenv("DISPLAY");
             __glutCreateWindowWithExit("share_context\n", NotingExit);
             Note("returned");
         },
         "GLUT: Fatal Error in (unamed): cannot open display \"\".\n"},
        {"unreachable display",
         [] {
             setenv("DISPLAY", ":4711", 1);
             __glutCreateWindowWithExit("share_context\n", NotingExit);
             Note("returned");
         },
         "GLUT: Fatal Error in (unamed): cannot open display \":4711\".\n"},
    };
    // Each case ends its process, so each needs a child of its own. The label in what tells which
    // one failed.
    for (const auto& c : cases) {
        ChildResult result = RunChild(c.body);
        EXPECT_TRUE(result.exited) << c.what;
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_EQ(result.notes, "exit(1)\n") << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
    }
}

// Callers must not do this; the layer still stays on its feet.
TEST(LayerWindows, CallsWithoutACurrentWindowOrWithBogusNumbersDoNothing)
{
    ChildResult result = RunChild([] {
        // Run twice, because the two situations differ: first before any window has been created,
        // then after the last window made here was destroyed and none is current. Unlike
        // glutSetWindow, these calls give no warning for bogus numbers.
        auto calls = [] {
            glutDisplayFunc([](int) {});
            glutReshapeFunc(nullptr);
            glutMouseFunc(nullptr);
            glutWindowStatusFunc(nullptr);
            glutVisibilityFunc(nullptr);
            glutSetCursor(GLUT_CURSOR_WAIT);
            glutPostRedisplay();
            glutPostWindowRedisplay(99);
            glutDestroyWindow(99);
            glutDestroyWindow(0);
        };
        calls();
        glutDestroyWindow(glutCreateWindow("w"));
        calls();
        Note("still running, current %d", glutGetWindow());
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes, "still running, current 0\n");
    EXPECT_EQ(result.err, "");
}

TEST(LayerWindows, HostEventApiWatchesTheLayersConnection)
{
    ChildResult result = RunChild([] {
        // Before the first window there is no connection: the descriptor is -1, and dispatching
        // must simply do nothing.
        Note("before: %d", glwin::HostEventFileDescriptor());
        glwin::HostDispatchPendingEvents();
        glutCreateWindow("w");
        glutReshapeFunc([](int w, int width, int height) { Note("reshape %d %d x %d", w, width, height); });
        const int fd = glwin::HostEventFileDescriptor();
        // Descriptors 0 to 2 are the standard streams, so a real connection lies above them.
        Note("after: valid %d", fd > 2);
        // Another client resizes the hidden window; the host's loop sees the connection ready
        // and hands the event over.
        Display* other = XOpenDisplay(nullptr);
        // The window must exist on the server before another client can name it. The sync has to
        // come before the resize: done later, it could read the event into Xlib's own queue, and
        // poll would find nothing waiting on the descriptor.
        Observer::SyncLayer();
        XResizeWindow(other, Record(2)->window, 123, 45);
        XSync(other, False);
        pollfd ready{fd, POLLIN, 0};
        // The 20 seconds are an upper bound; poll returns as soon as the event arrives.
        Note("ready %d", poll(&ready, 1, 20000) == 1);
        glwin::HostDispatchPendingEvents();
        XCloseDisplay(other);
    });
    ExpectCleanExit(result);
    EXPECT_EQ(result.notes, "before: -1\nafter: valid 1\nready 1\nreshape 2 123 x 45\n");
}

// In the launcher the toolkit has a connection of its own; its errors are not the layer's, even
// when they arrive while the layer checks a request of its own.
TEST(LayerWindows, ErrorTrapTakesOnlyTheErrorsOfItsConnection)
{
    ChildResult result = RunChild([] {
        glutCreateWindow("w");
        Display* layer = static_cast<glwin::X11Platform&>(glwin::LayerPlatform()).XDisplay();
        Display* toolkit = XOpenDisplay(nullptr);
        // Xlib has one error handler for the whole process, not one per connection. The trap
        // therefore has to pass on errors of connections other than its own.
        XSetErrorHandler([](Display*, XErrorEvent* event) {
            Note("toolkit's handler: error %d", event->error_code);
            return 0;
        });
        // The toolkit's requests are numbered well past the layer's.
        for (int i = 0; i < 5000; ++i) XNoOp(toolkit);
        XSync(toolkit, False);
        const Window bogus = 0x1fffffff;
        {
            glwin::ErrorTrap trap(layer);
            XMapWindow(toolkit, bogus);
            // Forces the toolkit's error to arrive while the trap is still in place, which is the
            // situation under test.
            XSync(toolkit, False);
            Note("layer's trap failed %d", trap.Failed());
        }
        {
            glwin::ErrorTrap trap(layer);
            // Nothing syncs the layer's connection here, so Failed has to fetch the error itself.
            // The toolkit's handler must not see it, and the notes hold no such line.
            XMapWindow(layer, bogus);
            Note("layer's own error: failed %d", trap.Failed());
        }
        // With both traps gone, the toolkit's handler must be in place again and receive error 3,
        // BadWindow, as before.
        XMapWindow(toolkit, bogus);
        XSync(toolkit, False);
    });
    ExpectCleanExit(result);
    EXPECT_EQ(result.notes,
              "toolkit's handler: error 3\nlayer's trap failed 0\n"
              "layer's own error: failed 1\n"
              "toolkit's handler: error 3\n");
}

}  // namespace
