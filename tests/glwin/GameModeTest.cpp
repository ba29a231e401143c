// Game mode against a fake list of display modes, and a real switch through XRandR.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <glwin/glwin.h>

#include "ChildProcess.h"
#include "GameMode.h"
#include "LayerState.h"

using namespace glwin;

namespace {

class FakeModes : public DisplayModeSource {
public:
    std::vector<DisplayMode> modes = {
        {320, 200, 8, 60, 10},   {640, 480, 16, 60, 11},   {640, 480, 32, 60, 12},   {800, 600, 16, 56, 13},
        {800, 600, 32, 0, 14},   {1024, 768, 16, 60, 15},  {1024, 768, 32, 75, 16},  {1280, 1024, 32, 60, 17},
    };
    bool switchSucceeds = true;
    bool EnumDisplaySettings(int i, DisplayMode* out) override
    {
        if (i < 0 || i >= static_cast<int>(modes.size())) return false;
        *out = modes[static_cast<std::size_t>(i)];
        return true;
    }
    bool ChangeDisplaySettings(const DisplayMode* mode) override
    {
        Note("switch to %s", mode ? std::to_string(mode->id).c_str() : "stored settings");
        return mode ? switchSucceeds : true;
    }
};

FakeModes& InstallFakeModes()
{
    static FakeModes fake;
    GameMode().source = &fake;
    return fake;
}

void NoteChoice()
{
    if (!glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) {
        Note("none (width %d)", glutGameModeGet(GLUT_GAME_MODE_WIDTH));
        return;
    }
    Note("%dx%d:%d@%d", glutGameModeGet(GLUT_GAME_MODE_WIDTH), glutGameModeGet(GLUT_GAME_MODE_HEIGHT),
         glutGameModeGet(GLUT_GAME_MODE_PIXEL_DEPTH), glutGameModeGet(GLUT_GAME_MODE_REFRESH_RATE));
}

TEST(GameModeString, ChoosesTheModeTheCriteriaDescribe)
{
    const struct {
        const char* text;
        const char* chosen;
        const char* err;
    } cases[] = {
        {"640x480:16@60", "640x480:16@60", ""},
        {"640x480@60:16", "none (width -1)",
         "GLUT: Warning in (unamed): Unrecognized game mode string word: 640x480@60:16 (ignoring)\n\n"},
        {"width=1024 height=768", "1024x768:16@60", ""},
        {"1024x768", "1024x768:16@60", ""},
        {"width>=800", "1280x1024:32@60", ""},
        {"width~800", "800x600:32@60", ""},
        {"num=2", "640x480:32@60", ""},
        {"bpp=32\tnum=2", "800x600:32@60", ""},
        {"width=320", "none (width -1)", ""},
        {"hertz<60", "none (width -1)", ""},
        {"hertz=60 width=800", "800x600:32@60", ""},
        {"1024x768:32 hertz>60", "1024x768:32@75", ""},
        {"width!=640 width<1024 bpp>=16", "800x600:32@60", ""},
        {"width!=640 width<1024 bpp<=16", "none (width -1)", ""},
        {"", "none (width -1)", ""},
        {"  ", "none (width -1)", ""},
        {"depth=16 width!800 x", "none (width -1)",
         "GLUT: Warning in (unamed): Unrecognized game mode string word: depth=16 (ignoring)\n\n"
         "GLUT: Warning in (unamed): Unrecognized game mode string word: width!800 (ignoring)\n\n"
         "GLUT: Warning in (unamed): Unrecognized game mode string word: x (ignoring)\n\n"},
        {"0x280x0x1e0 640x ::16 @60@60 widthy=640", "none (width -1)",
         "GLUT: Warning in (unamed): Unrecognized game mode string word: 0x280x0x1e0 (ignoring)\n\n"
         "GLUT: Warning in (unamed): Unrecognized game mode string word: 640x (ignoring)\n\n"
         "GLUT: Warning in (unamed): Unrecognized game mode string word: ::16 (ignoring)\n\n"
         "GLUT: Warning in (unamed): Unrecognized game mode string word: @60@60 (ignoring)\n\n"
         "GLUT: Warning in (unamed): Unrecognized game mode string word: widthy=640 (ignoring)\n\n"},
        {":32 width=0x400", "1024x768:32@75", ""},
        // Criteria that every mode meets, with scores far below zero.
        {"width<=40000", "1280x1024:32@60", ""},
        {"hertz<=100000", "1024x768:32@75", ""},
        {"width<=40000 height<=768", "1024x768:16@60", ""},
    };
    for (const auto& c : cases) {
        ChildResult result = RunChild([&c] {
            InstallFakeModes();
            glutGameModeString(c.text);
            NoteChoice();
        });
        EXPECT_EQ(result.status, 0) << c.text;
        EXPECT_EQ(result.notes, std::string(c.chosen) + "\n") << c.text;
        EXPECT_EQ(result.err, c.err) << c.text;
    }
}

TEST(GameModeString, ModeListIsFilteredAndKept)
{
    ChildResult result = RunChild([] {
        FakeModes& fake = InstallFakeModes();
        glutGameModeString("width>=0");
        std::string list;
        for (const ModeEntry& entry : GameMode().modes)
            list += " " + std::to_string(entry.capability[0]) + "@" + std::to_string(entry.capability[3]);
        Note("modes:%s", list.c_str());
        fake.modes.push_back({2048, 1536, 32, 60, 18});  // appears later: not seen
        glutGameModeString("width>=0");
        NoteChoice();
        Note("other query %d", glutGameModeGet(99));
    });
    EXPECT_EQ(result.notes, "modes: 640@60 640@60 800@60 1024@60 1024@75 1280@60\n1280x1024:32@60\nother query -1\n");
}

TEST(GameMode, EnterAndLeave)
{
    ChildResult result = RunChild([] {
        FakeModes& fake = InstallFakeModes();
        __glutCreateWindowWithExit("w", NotingExit);
        glutGameModeString("bogus=1");  // no chosen mode
        int n = glutEnterGameMode();
        Note("entered %d, active %d changed %d size %d x %d", n,
             glutGameModeGet(GLUT_GAME_MODE_ACTIVE), glutGameModeGet(GLUT_GAME_MODE_DISPLAY_CHANGED),
             Layer().gameModeWindow->width, Layer().gameModeWindow->height);
        glutGameModeString("640x480:32");
        n = glutEnterGameMode();
        Note("entered again %d, changed %d size %d x %d, configure queued %d", n,
             glutGameModeGet(GLUT_GAME_MODE_DISPLAY_CHANGED), Layer().gameModeWindow->width,
             Layer().gameModeWindow->height, (Layer().gameModeWindow->pendingWork & ConfigureWork) != 0);
        glutLeaveGameMode();
        Note("left: active %d changed %d", glutGameModeGet(GLUT_GAME_MODE_ACTIVE),
             glutGameModeGet(GLUT_GAME_MODE_DISPLAY_CHANGED));
        glutLeaveGameMode();
        fake.switchSucceeds = false;
        n = glutEnterGameMode();
        Note("entered %d, changed %d size %d x %d", n,
             glutGameModeGet(GLUT_GAME_MODE_DISPLAY_CHANGED), Layer().gameModeWindow->width,
             Layer().gameModeWindow->height);
        glutCreateWindow("not allowed");
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.notes,
              "entered 3, active 1 changed 0 size 1280 x 1024\n"
              "switch to 12\n"
              "entered again 3, changed 1 size 640 x 480, configure queued 1\n"
              "switch to stored settings\n"
              "left: active 0 changed 0\n"
              "switch to 12\nswitch to stored settings\n"
              "entered 3, changed 0 size 1280 x 1024\n"
              "exit(1)\n");
    EXPECT_EQ(result.err,
              "GLUT: Warning in (unamed): Unrecognized game mode string word: bogus=1 (ignoring)\n\n"
              "GLUT: Warning in (unamed): not in game mode so cannot leave game mode\n"
              "GLUT: Fatal Error in (unamed): cannot create windows in game mode.\n");
}

TEST(GameMode, BeforeAnyWindowTheSizeIsZero)
{
    ChildResult result = RunChild([] {
        InstallFakeModes();
        const int n = glutEnterGameMode();
        Note("entered %d size %d x %d", n, Layer().gameModeWindow->width, Layer().gameModeWindow->height);
    });
    EXPECT_EQ(result.notes, "entered 2 size 0 x 0\n");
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
