// Mars with Phobos and Deimos, placed for a moment of the demonstration's own clock. Periods keep
// their real ratios, sped up so that Phobos goes round in four seconds; orbit sizes and moon sizes are
// enlarged so the moons can be seen.
#ifndef DEMOS_MARSSYSTEM_H
#define DEMOS_MARSSYSTEM_H

class GlobeScene;

class MarsSystem
{
public:
    static constexpr double PhobosPeriod = 4.0;
    // 30.3 h against Phobos's 7.65 h; Mars turns once in 24.6 h.
    static constexpr double DeimosPeriod = PhobosPeriod * 30.3 / 7.65;
    static constexpr double DayLength = PhobosPeriod * 24.6 / 7.65;

    // Draws the planet and both moons as they stand seconds after the start.
    static void Draw(GlobeScene& scene, double seconds, double extraSpin);

    // Orbit angle in degrees, 0 to 360, after seconds for a period.
    static double Angle(double seconds, double period);
};

#endif
