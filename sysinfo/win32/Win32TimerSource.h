#pragma once

#include "TimerSource.h"

// The performance counter, Sleep, timeGetTime and the time-stamp counter.
class Win32TimerSource : public TimerSource {
public:
    bool QueryPerformanceFrequency(int64_t& frequency) override;
    int64_t QueryPerformanceCounter() override;
    void Sleep(uint32_t milliseconds) override;
    uint32_t TimeGetTime() override;
    uint32_t ReadTimeStampCounter() override;
};
