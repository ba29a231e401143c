// demo_fullscreen: Mars and its moons filling the screen in game mode. The display is switched to the
// mode that --mode names (a game-mode string) and restored when the program ends. Ends when its window
// is closed, or after --seconds N.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <glwin/glwin.h>

#include "DemoOptions.h"
#include "FrameCounter.h"
#include "GlobeScene.h"
#include "MarsSystem.h"
#include "MarsTexture.h"

namespace
{
const char Usage[] = "usage: demo_fullscreen [--mode GAME_MODE_STRING] [--seconds N] [--fps]\n";
constexpr unsigned StepMilliseconds = 16;

DemoOptions g_options(true, "800x600", 0.0);
MarsTexture g_texture;
GlobeScene* g_scene = nullptr;
FrameCounter g_frames;
int g_window = 0;
std::chrono::steady_clock::time_point g_start;

void Finish()
{
    if (g_options.ReportFrames())
        g_frames.Report(stdout);
}

// A close request ends the program through normal exit processing, where the layer restores the display.
void OnExit(int status)
{
    if (status == 0)
        Finish();
}

void Display(int window)
{
    glutSetWindow(window);
    g_scene->Begin(6.5, 12.0);
    MarsSystem::Draw(*g_scene, std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count(),
                     0.0);
    g_scene->Finish();
    g_frames.Tick();
}

void Reshape(int window, int width, int height)
{
    glutSetWindow(window);
    g_scene->Resize(width, height);
}

void Step(int)
{
    glutPostWindowRedisplay(g_window);
    glutTimerFunc(StepMilliseconds, Step, 0);
}

void TimeUp(int)
{
    Finish();
    glutLeaveGameMode();
    std::exit(0);
}
} // namespace

int main(int argc, char** argv)
{
    std::string error;
    if (!g_options.Parse(&argc, argv, &error))
    {
        std::fprintf(stderr, "demo_fullscreen: %s\n%s", error.c_str(), Usage);
        return 2;
    }
    const std::string picture = MarsTexture::FindPicture(argv[0]);
    if (!g_texture.LoadPicture(picture, &error))
        std::fprintf(stderr, "demo_fullscreen: %s: %s; showing a generated surface\n", picture.c_str(),
                     error.c_str());

    __glutInitWithExit(&argc, argv, OnExit);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE | GLUT_DEPTH);
    glutGameModeString(g_options.Mode().c_str());
    if (!glutGameModeGet(GLUT_GAME_MODE_POSSIBLE))
        std::fprintf(stderr, "demo_fullscreen: no display mode matches \"%s\"; keeping the current one\n",
                     g_options.Mode().c_str());
    g_window = glutEnterGameMode();
    g_scene = new GlobeScene(g_texture);
    g_scene->Setup();
    glutDisplayFunc(Display);
    glutReshapeFunc(Reshape);
    glutSetCursor(GLUT_CURSOR_NONE);
    g_start = std::chrono::steady_clock::now();
    glutTimerFunc(StepMilliseconds, Step, 0);
    if (g_options.Seconds() > 0)
        glutTimerFunc(static_cast<unsigned>(g_options.Seconds()) * 1000u, TimeUp, 0);
    glutMainLoop();
    return 0;
}
