// demo_moons: Mars with Phobos and Deimos going round it, moved on by a timer. Drag with the left
// button to tilt the view, use the wheel to come nearer. Ends when its window is closed, or after
// --seconds N.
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
#include "ViewControl.h"

namespace
{
const char Usage[] = "usage: demo_moons [--seconds N] [--fps]\n";
// About sixty steps a second.
constexpr unsigned StepMilliseconds = 16;

DemoOptions g_options(false, nullptr, 0.0);
MarsTexture g_texture;
GlobeScene* g_scene = nullptr;
ViewControl g_view(9.0, 4.5, 25.0);
FrameCounter g_frames;
int g_window = 0;
std::chrono::steady_clock::time_point g_start;

void Finish()
{
    if (g_options.ReportFrames())
        g_frames.Report(stdout);
}

void OnExit(int status)
{
    if (status == 0)
        Finish();
}

double Elapsed()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

void Display(int window)
{
    glutSetWindow(window);
    g_scene->Begin(g_view.Distance(), g_view.Pitch());
    MarsSystem::Draw(*g_scene, Elapsed(), g_view.Yaw());
    g_scene->Finish();
    g_frames.Tick();
}

void Reshape(int window, int width, int height)
{
    glutSetWindow(window);
    g_scene->Resize(width, height);
}

void Mouse(int, int button, int state, int x, int y)
{
    g_view.Button(button, state, x, y);
}

void Motion(int, int x, int y)
{
    g_view.Drag(x, y);
}

void Wheel(int, unsigned int word)
{
    g_view.Wheel(word);
}

// Each step asks for one more frame and sets up the next step.
void Step(int)
{
    glutPostWindowRedisplay(g_window);
    glutTimerFunc(StepMilliseconds, Step, 0);
}

void TimeUp(int)
{
    Finish();
    std::exit(0);
}
} // namespace

int main(int argc, char** argv)
{
    std::string error;
    if (!g_options.Parse(&argc, argv, &error))
    {
        std::fprintf(stderr, "demo_moons: %s\n%s", error.c_str(), Usage);
        return 2;
    }
    const std::string picture = MarsTexture::FindPicture(argv[0]);
    if (!g_texture.LoadPicture(picture, &error))
        std::fprintf(stderr, "demo_moons: %s: %s; showing a generated surface\n", picture.c_str(), error.c_str());

    __glutInitWithExit(&argc, argv, OnExit);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    g_window = glutCreateWindow("Starglass Mars - Moons");
    g_scene = new GlobeScene(g_texture);
    g_scene->Setup();
    glutDisplayFunc(Display);
    glutReshapeFunc(Reshape);
    glutMouseFunc(Mouse);
    glutMotionFunc(Motion);
    glutWheelFunc(Wheel);
    g_start = std::chrono::steady_clock::now();
    glutTimerFunc(StepMilliseconds, Step, 0);
    if (g_options.Seconds() > 0)
        glutTimerFunc(static_cast<unsigned>(g_options.Seconds()) * 1000u, TimeUp, 0);
    glutMainLoop();
    return 0;
}
