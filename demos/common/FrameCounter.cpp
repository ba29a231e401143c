#include "FrameCounter.h"

void FrameCounter::Tick()
{
    if (m_frames++ == 0)
        m_first = std::chrono::steady_clock::now();
}

void FrameCounter::Report(std::FILE* out) const
{
    const double seconds =
        m_frames ? std::chrono::duration<double>(std::chrono::steady_clock::now() - m_first).count() : 0.0;
    // The first frame starts the clock, so the rate counts the frames drawn after it.
    const double rate = seconds > 0.0 ? (m_frames - 1) / seconds : 0.0;
    std::fprintf(out, "frames %ld seconds %.3f fps %.1f\n", m_frames, seconds, rate);
    std::fflush(out);
}
