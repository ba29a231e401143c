// demo_fullscreen: Mars and its moons filling the screen in game mode. The display is switched to the
// mode that --mode names (a game-mode string) and restored when the program ends. Ends when its window
// is closed, or after --seconds N.
#include <cstdio>

#include <glwin/glwin.h>

#include "DemoProgram.h"
#include "GlobeScene.h"
#include "MarsSystem.h"

namespace
{
const char Usage[] = "usage: demo_fullscreen [--mode GAME_MODE_STRING] [--seconds N] [--fps] [--uncapped]\n";
constexpr unsigned StepMilliseconds = 16;

DemoProgram g_program("demo_fullscreen", Usage, DemoOptions(true, "800x600", 0.0));

void Draw(GlobeScene& scene, double seconds)
{
    scene.Begin(6.5, 12.0);
    MarsSystem::Draw(scene, seconds, 0.0);
}

void LeaveGameMode()
{
    glutLeaveGameMode();
}
} // namespace

int main(int argc, char** argv)
{
    if (!g_program.Start(&argc, argv))
        return 2;
    const char* mode = g_program.Options().Mode().c_str();
    glutGameModeString(mode);
    if (!glutGameModeGet(GLUT_GAME_MODE_POSSIBLE))
        std::fprintf(stderr, "demo_fullscreen: no display mode matches \"%s\"; keeping the current one\n", mode);
    g_program.ShowScene(glutEnterGameMode(), Draw);
    glutSetCursor(GLUT_CURSOR_NONE);
    g_program.Animate(StepMilliseconds);
    g_program.Run(LeaveGameMode);
    return 0;
}
