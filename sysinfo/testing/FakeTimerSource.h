#pragma once

#include <cstdint>
#include <vector>

#include "TimerSource.h"

// A virtual clock. Sleep advances the counter by sleepMicroseconds and the
// time-stamp counter by sleepCycles; each TimeGetTime call advances the
// millisecond clock by one and the time-stamp counter by cyclesPerMillisecond.
// Repeated measurements give the same result.
class FakeTimerSource : public TimerSource {
public:
    bool QueryPerformanceFrequency(int64_t& frequency) override;
    int64_t QueryPerformanceCounter() override;
    void Sleep(uint32_t milliseconds) override;
    uint32_t TimeGetTime() override;
    uint32_t ReadTimeStampCounter() override;

    // Counter at 1 MHz: microseconds.
    bool hasFrequency = true;
    int64_t frequency = 1000000;
    int64_t sleepMicroseconds = 100000;
    uint32_t sleepCycles = 0;
    uint32_t cyclesPerMillisecond = 0;
    // Where the time-stamp counter stands; set near 2^32 to make it wrap.
    uint32_t timeStamp = 0;
    int64_t microseconds = 0;
    uint32_t milliseconds = 0;
    std::vector<uint32_t> sleeps;
};
