#pragma once

#include "TimerSource.h"

// CLOCK_MONOTONIC as the performance counter and the millisecond clock; RDTSC.
class LinuxTimerSource : public TimerSource {
public:
    bool QueryPerformanceFrequency(int64_t& frequency) override;
    int64_t QueryPerformanceCounter() override;
    void Sleep(uint32_t milliseconds) override;
    uint32_t TimeGetTime() override;
    uint32_t ReadTimeStampCounter() override;
};
