#include "MarsSystem.h"

#include <cmath>

#include "GlobeScene.h"

double MarsSystem::Angle(double seconds, double period)
{
    const double turns = seconds / period;
    return (turns - std::floor(turns)) * 360.0;
}

void MarsSystem::Draw(GlobeScene& scene, double seconds, double extraSpin)
{
    scene.DrawMars(Angle(seconds, DayLength) + extraSpin);
    scene.DrawMoon(2.2, Angle(seconds, PhobosPeriod), 0.12);
    scene.DrawMoon(3.6, Angle(seconds, DeimosPeriod) + 140.0, 0.08);
}
