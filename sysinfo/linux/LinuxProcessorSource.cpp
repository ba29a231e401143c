#include "LinuxProcessorSource.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace {

// A nice value close to what high priority means elsewhere.
const int kHighPriorityNice = -10;

bool ReadKhz(const char* path, uint64_t& khz)
{
    std::ifstream file(path);
    unsigned long long value = 0;
    if (!(file >> value) || value == 0)
        return false;
    khz = value;
    return true;
}

}  // namespace

uint32_t LinuxProcessorSource::GetNumberOfProcessors()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<uint32_t>(count) : 1;
}

int32_t LinuxProcessorSource::GetPriority()
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    return errno == 0 ? nice : 0;
}

void LinuxProcessorSource::RaisePriority()
{
    // Refused without the privilege; the measurement then runs at the normal priority.
    const int current = GetPriority();
    if (current > kHighPriorityNice)
        setpriority(PRIO_PROCESS, 0, kHighPriorityNice);
}

void LinuxProcessorSource::SetPriority(int32_t priority)
{
    setpriority(PRIO_PROCESS, 0, priority);
}

bool LinuxProcessorSource::ReadNominalMhz(uint32_t& mhz)
{
    uint64_t khz = 0;
    if (!ReadKhz("/sys/devices/system/cpu/cpu0/cpufreq/base_frequency", khz) &&
        !ReadKhz("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", khz))
        return false;
    const uint64_t value = khz / 1000;
    if (value == 0 || value > UINT32_MAX)
        return false;
    mhz = static_cast<uint32_t>(value);
    return true;
}
