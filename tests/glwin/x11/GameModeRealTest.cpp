// Game mode with the display's own modes, and a real switch through XRandR.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <string>

#include <glwin/glwin.h>

#include "../ChildProcess.h"
#include "GameMode.h"
#include "LayerState.h"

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

unsigned long CrtcTimestamp(Display* display)
{
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[0]);
    const unsigned long stamp = crtc->timestamp;
    XRRFreeCrtcInfo(crtc);
    XRRFreeScreenResources(resources);
    return stamp;
}

Display* g_probe = nullptr;
unsigned long g_switchedAt = 0;

// Real XRandR: the display is switched, and switched back by normal exit processing.
TEST(GameMode, RealSwitchIsRestoredAtNormalExit)
{
    ChildResult result = RunChild([] {
        g_probe = XOpenDisplay(nullptr);
        // Registered before the layer's handler, so it runs after it.
        std::atexit([] { Note("restored at exit %d", CrtcTimestamp(g_probe) != g_switchedAt); });
        glutCreateWindow("w");
        glutGameModeString("width>=400");
        Note("possible %d", glutGameModeGet(GLUT_GAME_MODE_POSSIBLE));
        glutEnterGameMode();
        g_switchedAt = CrtcTimestamp(g_probe);
        Note("changed %d", glutGameModeGet(GLUT_GAME_MODE_DISPLAY_CHANGED));
        std::exit(0);
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes, "possible 1\nchanged 1\nrestored at exit 1\n");
}

}  // namespace
