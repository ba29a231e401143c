// demo_mars: the Mars picture on a lit, turning globe. Drag with the left button to turn it, use the
// wheel to come nearer or go farther. Ends when its window is closed, or after --seconds N.
#include <cmath>

#include <glwin/glwin.h>

#include "DemoProgram.h"
#include "GlobeScene.h"
#include "ViewControl.h"

namespace
{
const char Usage[] = "usage: demo_mars [--seconds N] [--spin DEGREES_PER_SECOND] [--fps] [--uncapped]\n";
constexpr unsigned StepMilliseconds = 16;

DemoProgram g_program("demo_mars", Usage, DemoOptions(false, nullptr, 20.0));
ViewControl g_view(4.0, 1.6, 12.0);
double g_spin = 0.0;
double g_lastSeconds = 0.0;

void Draw(GlobeScene& scene, double seconds)
{
    // The globe holds still while the user turns it.
    if (!g_view.Dragging())
        g_spin = std::fmod(g_spin + g_program.Options().Spin() * (seconds - g_lastSeconds), 360.0);
    g_lastSeconds = seconds;
    scene.Begin(g_view.Distance(), g_view.Pitch());
    scene.DrawMars(g_spin + g_view.Yaw());
}
} // namespace

int main(int argc, char** argv)
{
    if (!g_program.Start(&argc, argv))
        return 2;
    glutInitWindowSize(640, 480);
    g_program.ShowScene(glutCreateWindow("Starglass Mars - Globe"), Draw);
    g_program.SteerWith(&g_view);
    g_program.Animate(StepMilliseconds);
    g_program.Run();
    return 0;
}
