#pragma once

#include <cstdint>

// Clocks for the speed measurement.
class TimerSource {
public:
    virtual ~TimerSource() = default;
    // Ticks per second of the high-resolution counter; false when there is none.
    virtual bool QueryPerformanceFrequency(int64_t& frequency) = 0;
    virtual int64_t QueryPerformanceCounter() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    // Millisecond clock, wrapping at 2^32.
    virtual uint32_t TimeGetTime() = 0;
    // Low 32 bits of the time-stamp counter.
    virtual uint32_t ReadTimeStampCounter() = 0;
};
