// Game mode with the display's real modes: the test display offers 640x480 besides its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include <glwin/glwin.h>

#include "../ChildProcess.h"

#include <windows.h>

namespace {

DEVMODEA CurrentMode()
{
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    return mode;
}

DEVMODEA g_before;

TEST(Win32GameMode, RealSwitchTo640x480IsRestoredAtNormalExit)
{
    ChildResult result = RunChild([] {
        g_before = CurrentMode();
        // Registered before the layer's handler, so it runs after it.
        std::atexit([] {
            const DEVMODEA after = CurrentMode();
            Note("restored at exit %d", after.dmPelsWidth == g_before.dmPelsWidth &&
                                            after.dmPelsHeight == g_before.dmPelsHeight);
        });
        glutCreateWindow("w");
        glutGameModeString("640x480");
        Note("possible %d: %d x %d", glutGameModeGet(GLUT_GAME_MODE_POSSIBLE), glutGameModeGet(GLUT_GAME_MODE_WIDTH),
             glutGameModeGet(GLUT_GAME_MODE_HEIGHT));
        glutEnterGameMode();
        const DEVMODEA now = CurrentMode();
        Note("changed %d, now %lu x %lu", glutGameModeGet(GLUT_GAME_MODE_DISPLAY_CHANGED), now.dmPelsWidth,
             now.dmPelsHeight);
        std::exit(0);
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes, "possible 1: 640 x 480\nchanged 1, now 640 x 480\nrestored at exit 1\n");
    EXPECT_EQ(result.err, "");
}

}  // namespace
