// demo_mars: the Mars picture on a lit, turning globe. Drag with the left button to turn it, use the
// wheel to come nearer or go farther. Ends when its window is closed, or after --seconds N.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <glwin/glwin.h>

#include "DemoOptions.h"
#include "FrameCounter.h"
#include "GlobeScene.h"
#include "MarsTexture.h"
#include "ViewControl.h"

namespace
{
const char Usage[] = "usage: demo_mars [--seconds N] [--spin DEGREES_PER_SECOND] [--fps]\n";

DemoOptions g_options(false, nullptr, 20.0);
MarsTexture g_texture;
GlobeScene* g_scene = nullptr;
ViewControl g_view(4.0, 1.6, 12.0);
FrameCounter g_frames;
int g_window = 0;
double g_spin = 0.0;
std::chrono::steady_clock::time_point g_lastTurn;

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

void Display(int window)
{
    // The layer does not select the window for this callback.
    glutSetWindow(window);
    g_scene->Begin(g_view.Distance(), g_view.Pitch());
    g_scene->DrawMars(g_spin + g_view.Yaw());
    g_scene->Finish();
    g_frames.Tick();
}

void Reshape(int window, int width, int height)
{
    glutSetWindow(window);
    g_scene->Resize(width, height);
}

void Mouse(int window, int button, int state, int x, int y)
{
    g_view.Button(button, state, x, y);
    glutPostWindowRedisplay(window);
}

void Motion(int window, int x, int y)
{
    g_view.Drag(x, y);
    glutPostWindowRedisplay(window);
}

void Wheel(int window, unsigned int word)
{
    g_view.Wheel(word);
    glutPostWindowRedisplay(window);
}

void Idle()
{
    const auto now = std::chrono::steady_clock::now();
    // The globe holds still while the user turns it.
    if (!g_view.Dragging())
        g_spin = std::fmod(g_spin + g_options.Spin() * std::chrono::duration<double>(now - g_lastTurn).count(), 360.0);
    g_lastTurn = now;
    glutPostWindowRedisplay(g_window);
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
        std::fprintf(stderr, "demo_mars: %s\n%s", error.c_str(), Usage);
        return 2;
    }
    const std::string picture = MarsTexture::FindPicture(argv[0]);
    if (!g_texture.LoadPicture(picture, &error))
        std::fprintf(stderr, "demo_mars: %s: %s; showing a generated surface\n", picture.c_str(), error.c_str());

    __glutInitWithExit(&argc, argv, OnExit);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    g_window = glutCreateWindow("Starglass Mars - Globe");
    g_scene = new GlobeScene(g_texture);
    g_scene->Setup();
    glutDisplayFunc(Display);
    glutReshapeFunc(Reshape);
    glutMouseFunc(Mouse);
    glutMotionFunc(Motion);
    glutWheelFunc(Wheel);
    g_lastTurn = std::chrono::steady_clock::now();
    glutIdleFunc(Idle);
    if (g_options.Seconds() > 0)
        glutTimerFunc(static_cast<unsigned>(g_options.Seconds()) * 1000u, TimeUp, 0);
    glutMainLoop();
    return 0;
}
