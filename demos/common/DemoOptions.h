// The demonstration programs' own command-line options. They are taken out of the argument vector
// before the layer's initialisation reads the rest (-display, -geometry, ...).
#ifndef DEMOS_DEMOOPTIONS_H
#define DEMOS_DEMOOPTIONS_H

#include <string>

class DemoOptions
{
public:
    // The longest run --seconds accepts: one day.
    static constexpr int MaxSeconds = 86400;

    // takesMode: the program accepts --mode TEXT (a game-mode string), defaulting to defaultMode.
    DemoOptions(bool takesMode, const char* defaultMode, double defaultSpin);

    // Removes the recognised options from argv and updates *argc. False, with a message in error,
    // on an unknown double-dash option or a bad value; single-dash arguments are left alone.
    bool Parse(int* argc, char** argv, std::string* error);

    // 0: run until the window is closed.
    int Seconds() const { return m_seconds; }
    bool ReportFrames() const { return m_reportFrames; }
    // Draw as fast as possible instead of at the paced rate (for frame-rate measurements).
    bool Uncapped() const { return m_uncapped; }
    // Turning speed of the globe in degrees per second.
    double Spin() const { return m_spin; }
    const std::string& Mode() const { return m_mode; }

private:
    bool m_takesMode;
    int m_seconds = 0;
    bool m_reportFrames = false;
    bool m_uncapped = false;
    double m_spin;
    std::string m_mode;
};

#endif
