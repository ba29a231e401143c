// demo_moons: Mars with Phobos and Deimos going round it, moved on by a timer. Drag with the left
// button to tilt the view, use the wheel to come nearer. Ends when its window is closed, or after
// --seconds N.
#include <glwin/glwin.h>

#include "DemoProgram.h"
#include "GlobeScene.h"
#include "MarsSystem.h"
#include "ViewControl.h"

namespace
{
const char Usage[] = "usage: demo_moons [--seconds N] [--fps] [--uncapped]\n";
// About sixty steps a second.
constexpr unsigned StepMilliseconds = 16;

DemoProgram g_program("demo_moons", Usage, DemoOptions(false, nullptr, 0.0));
ViewControl g_view(9.0, 4.5, 25.0);

void Draw(GlobeScene& scene, double seconds)
{
    scene.Begin(g_view.Distance(), g_view.Pitch());
    MarsSystem::Draw(scene, seconds, g_view.Yaw());
}
} // namespace

int main(int argc, char** argv)
{
    if (!g_program.Start(&argc, argv))
        return 2;
    glutInitWindowSize(640, 480);
    g_program.ShowScene(glutCreateWindow("Starglass Mars - Moons"), Draw);
    g_program.SteerWith(&g_view);
    g_program.Animate(StepMilliseconds);
    g_program.Run();
    return 0;
}
