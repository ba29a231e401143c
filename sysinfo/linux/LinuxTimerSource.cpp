#include "LinuxTimerSource.h"

#include "ProcessorTimeStamp.h"

#include <cerrno>
#include <ctime>

namespace {

int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

bool LinuxTimerSource::QueryPerformanceFrequency(int64_t& frequency)
{
    frequency = 1000000000;
    return true;
}

int64_t LinuxTimerSource::QueryPerformanceCounter() { return MonotonicNanoseconds(); }

void LinuxTimerSource::Sleep(uint32_t milliseconds)
{
    timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

uint32_t LinuxTimerSource::TimeGetTime() { return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000); }

uint32_t LinuxTimerSource::ReadTimeStampCounter() { return ProcessorTimeStamp(); }
