// Game mode with the display's own modes, and real switches through XRandR on a server of the
// test's own, which offers 800x600 and 640x480 besides its 1280x1024.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <glwin/glwin.h>

#include "../ChildProcess.h"
#include "Diagnostics.h"
#include "LayerState.h"
#include "TestDisplay.h"

using namespace glwin;

namespace {

void NoteChoice()
{
    if (!glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) {
        Note("none (width %d)", glutGameModeGet(GLUT_GAME_MODE_WIDTH));
        return;
    }
    Note("%dx%d:%d@%d", glutGameModeGet(GLUT_GAME_MODE_WIDTH), glutGameModeGet(GLUT_GAME_MODE_HEIGHT),
         glutGameModeGet(GLUT_GAME_MODE_PIXEL_DEPTH), glutGameModeGet(GLUT_GAME_MODE_REFRESH_RATE));
}

// Before any window, with the display's own modes (Xvfb offers its one screen size).
TEST(GameModeString, BeforeTheFirstWindowTheRealModesAreUsed)
{
    ChildResult result = RunChild([] {
        glutGameModeString("width>=400");
        NoteChoice();
        Note("window %d", glutCreateWindow("w"));
        glutGameModeString("width>=400");
        NoteChoice();
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes, "1280x1024:24@60\nwindow 2\n1280x1024:24@60\n");
    EXPECT_EQ(result.err, "");
}

// The test's server with two more modes on its output, as a desktop display offers them (added once: a
// hand run of every test in one process shares one server).
class ServerWithModes {
public:
    ServerWithModes()
    {
        Display* display = server.probe();
        if (!display) return;
        const Window root = DefaultRootWindow(display);
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
        const struct {
            unsigned width, height;
            unsigned long dotClock;
            unsigned hSyncStart, hSyncEnd, hTotal, vSyncStart, vSyncEnd, vTotal;
        } modes[] = {
            {800, 600, 40000000, 840, 968, 1056, 601, 605, 628},
            {640, 480, 25175000, 656, 752, 800, 490, 492, 525},
        };
        for (const auto& m : modes) {
            std::string name = std::to_string(m.width) + "x" + std::to_string(m.height);
            bool known = false;
            for (int i = 0; i < resources->nmode; ++i)
                known = known || name == resources->modes[i].name;
            if (known) continue;
            XRRModeInfo info{};
            info.width = m.width;
            info.height = m.height;
            info.dotClock = m.dotClock;
            info.hSyncStart = m.hSyncStart;
            info.hSyncEnd = m.hSyncEnd;
            info.hTotal = m.hTotal;
            info.vSyncStart = m.vSyncStart;
            info.vSyncEnd = m.vSyncEnd;
            info.vTotal = m.vTotal;
            info.name = name.data();
            info.nameLength = static_cast<unsigned>(name.size());
            XRRAddOutputMode(display, resources->outputs[0], XRRCreateMode(display, root, &info));
        }
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[0]);
        ownMode_ = crtc->mode;
        XRRFreeCrtcInfo(crtc);
        XRRFreeScreenResources(resources);
        XSync(display, False);
        ready_ = true;
    }
    // The display's own mode again where a test left it switched (a usage error ends without restoring).
    ~ServerWithModes()
    {
        Display* display = server.probe();
        if (!ready_) return;
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[0]);
        if (crtc->mode != ownMode_)
            XRRSetCrtcConfig(display, resources, resources->crtcs[0], CurrentTime, crtc->x, crtc->y, ownMode_,
                             crtc->rotation, crtc->outputs, crtc->noutput);
        XRRFreeCrtcInfo(crtc);
        XRRFreeScreenResources(resources);
        XSync(display, False);
    }
    bool ready() const { return ready_; }

    TestDisplay server;

private:
    bool ready_ = false;
    RRMode ownMode_ = 0;
};

// The size of the mode the display shows, as another client reads it.
std::string CurrentMode(Display* display)
{
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[0]);
    const std::string mode = std::to_string(crtc->width) + "x" + std::to_string(crtc->height);
    XRRFreeCrtcInfo(crtc);
    XRRFreeScreenResources(resources);
    return mode;
}

// How a program in game mode ends decides whether the display's own mode comes back: normal exit
// processing restores it, after a fatal error or a close request too; a usage error aborts
// without it.
TEST(GameMode, TheDisplaysModeIsRestoredByEveryEndButAUsageError)
{
    const struct {
        const char* how;
        void (*end)();
        bool exited;
        int status;
        const char* err;
        const char* modeAfter;
    } cases[] = {
        {"normal exit", [] { std::exit(0); }, true, 0, "", "1280x1024"},
        {"fatal error", [] { glutCreateWindow("in game mode"); }, true, 1,
         "GLUT: Fatal Error in (unamed): cannot create windows in game mode.\n", "1280x1024"},
        {"close request",
         [] {
             Display* other = XOpenDisplay(nullptr);
             XEvent close{};
             close.xclient.type = ClientMessage;
             close.xclient.window = Layer().gameModeWindow->window;
             close.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
             close.xclient.format = 32;
             close.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
             XSendEvent(other, close.xclient.window, False, NoEventMask, &close);
             XCloseDisplay(other);
             glutMainLoop();
         },
         true, 0, "", "1280x1024"},
        // No call of the interface reaches a usage error once a window exists: the report is called.
        {"usage error", [] { ReportUsageError("in game mode."); }, false, SIGABRT,
         "GLUT: Fatal API Usage in (unamed): in game mode.\n", "800x600"},
    };
    for (const auto& c : cases) {
        ServerWithModes display;
        ASSERT_TRUE(display.ready()) << "no X server to run on (DISPLAY)";
        ChildResult result = display.server.RunChild([&c] {
            glutGameModeString("800x600");
            glutEnterGameMode();
            glutDisplayFunc([](int) {});
            Display* other = XOpenDisplay(nullptr);
            Note("in game mode: %s", CurrentMode(other).c_str());
            XCloseDisplay(other);
            c.end();
            Note("not reached");
        });
        EXPECT_EQ(result.exited, c.exited) << c.how;
        EXPECT_EQ(result.status, c.status) << c.how;
        EXPECT_EQ(result.notes, "in game mode: 800x600\n") << c.how;
        EXPECT_EQ(result.err, c.err) << c.how;
        EXPECT_EQ(CurrentMode(display.server.probe()), c.modeAfter) << c.how;
    }
}

// Entering again while the display is switched goes straight from one game mode to the other, and
// leaving restores the display's own mode, not the first game mode.
TEST(GameMode, EnteringAgainWhileSwitchedKeepsTheDisplaysOwnModeToRestore)
{
    ServerWithModes display;
    ASSERT_TRUE(display.ready()) << "no X server to run on (DISPLAY)";
    Display* probe = display.server.probe();
    ASSERT_EQ(CurrentMode(probe), "1280x1024");
    int eventBase = 0, errorBase = 0;
    ASSERT_TRUE(XRRQueryExtension(probe, &eventBase, &errorBase));
    XRRSelectInput(probe, DefaultRootWindow(probe), RRCrtcChangeNotifyMask);
    XSync(probe, False);

    ChildResult result = display.server.RunChild([] {
        glutCreateWindow("w");
        for (const char* mode : {"800x600", "640x480"}) {
            glutGameModeString(mode);
            const int window = glutEnterGameMode();
            Note("window %d: %d x %d, changed %d", window, Layer().gameModeWindow->width,
                 Layer().gameModeWindow->height, glutGameModeGet(GLUT_GAME_MODE_DISPLAY_CHANGED));
        }
        glutLeaveGameMode();
        Note("left: changed %d", glutGameModeGet(GLUT_GAME_MODE_DISPLAY_CHANGED));
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.notes, "window 3: 800 x 600, changed 1\nwindow 3: 640 x 480, changed 1\nleft: changed 0\n");

    // Every change of mode the display went through, in order: the child waited for each switch to
    // be done, and each notification tells the state then. (The server also reports a state that
    // did not change, such as after the new modes were added.)
    XSync(probe, False);
    std::string mode = "1280x1024", changes;
    while (XPending(probe) > 0) {
        XEvent event;
        XNextEvent(probe, &event);
        if (event.type != eventBase + RRNotify) continue;
        const auto& notify = reinterpret_cast<const XRRNotifyEvent&>(event);
        if (notify.subtype != RRNotify_CrtcChange) continue;
        const auto& crtc = reinterpret_cast<const XRRCrtcChangeNotifyEvent&>(event);
        const std::string now = std::to_string(crtc.width) + "x" + std::to_string(crtc.height);
        if (now != mode) changes += " " + now;
        mode = now;
    }
    EXPECT_EQ(changes, " 800x600 640x480 1280x1024");
}

}  // namespace
