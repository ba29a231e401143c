// Counts drawn frames for the --fps report.
#ifndef DEMOS_FRAMECOUNTER_H
#define DEMOS_FRAMECOUNTER_H

#include <chrono>
#include <cstdio>

class FrameCounter
{
public:
    void Tick();
    // One line: "frames N seconds S fps F", timed from the first frame to now.
    void Report(std::FILE* out) const;

private:
    long m_frames = 0;
    std::chrono::steady_clock::time_point m_first;
};

#endif
