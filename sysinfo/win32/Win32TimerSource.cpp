#include "Win32Api.h"
#include "Win32TimerSource.h"

#include <x86intrin.h>

bool Win32TimerSource::QueryPerformanceFrequency(int64_t& frequency)
{
    LARGE_INTEGER value{};
    if (!::QueryPerformanceFrequency(&value) || value.QuadPart <= 0)
        return false;
    frequency = value.QuadPart;
    return true;
}

int64_t Win32TimerSource::QueryPerformanceCounter()
{
    LARGE_INTEGER value{};
    ::QueryPerformanceCounter(&value);
    return value.QuadPart;
}

void Win32TimerSource::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

uint32_t Win32TimerSource::TimeGetTime() { return ::timeGetTime(); }

uint32_t Win32TimerSource::ReadTimeStampCounter() { return static_cast<uint32_t>(__rdtsc()); }
