#include "FakeTimerSource.h"

bool FakeTimerSource::QueryPerformanceFrequency(int64_t& value)
{
    if (!hasFrequency)
        return false;
    value = frequency;
    return true;
}

int64_t FakeTimerSource::QueryPerformanceCounter()
{
    return microseconds * frequency / 1000000;
}

void FakeTimerSource::Sleep(uint32_t ms)
{
    sleeps.push_back(ms);
    microseconds += sleepMicroseconds;
    timeStamp += sleepCycles;
}

uint32_t FakeTimerSource::TimeGetTime()
{
    ++milliseconds;
    timeStamp += cyclesPerMillisecond;
    return milliseconds;
}

uint32_t FakeTimerSource::ReadTimeStampCounter() { return timeStamp; }
