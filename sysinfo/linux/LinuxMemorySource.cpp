#include "LinuxMemorySource.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// "Key:   123 kB" lines; values in bytes.
bool ReadKilobytes(const char* path, const char* key, uint64_t& bytes)
{
    std::ifstream file(path);
    std::string line;
    const size_t keyLength = std::strlen(key);
    while (std::getline(file, line)) {
        if (line.compare(0, keyLength, key) != 0 || line.size() <= keyLength || line[keyLength] != ':')
            continue;
        unsigned long long kilobytes = 0;
        if (std::sscanf(line.c_str() + keyLength + 1, "%llu", &kilobytes) != 1)
            return false;
        bytes = uint64_t(kilobytes) * 1024;
        return true;
    }
    return false;
}

// Top of the user address space.
uint64_t UserAddressSpace()
{
    if (sizeof(void*) == 4)
        return 0xC0000000ull;
    // "address sizes : 48 bits physical, 48 bits virtual": user space is the lower half.
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line)) {
        if (line.compare(0, 13, "address sizes") != 0)
            continue;
        const size_t comma = line.find(',');
        unsigned bits = 0;
        if (comma != std::string::npos && std::sscanf(line.c_str() + comma + 1, "%u", &bits) == 1 && bits > 12 &&
            bits < 64)
            return (uint64_t(1) << (bits - 1)) - 4096;
        break;
    }
    return (uint64_t(1) << 47) - 4096;
}

}  // namespace

void LinuxMemorySource::GlobalMemoryStatus(MemoryStatus& status)
{
    status = MemoryStatus();
    status.length = sizeof status;
    ReadKilobytes("/proc/meminfo", "MemTotal", status.totalPhys);
    if (!ReadKilobytes("/proc/meminfo", "MemAvailable", status.availPhys))
        ReadKilobytes("/proc/meminfo", "MemFree", status.availPhys);
    ReadKilobytes("/proc/meminfo", "SwapTotal", status.totalPageFile);
    ReadKilobytes("/proc/meminfo", "SwapFree", status.availPageFile);
    if (status.totalPhys > 0 && status.availPhys <= status.totalPhys)
        status.memoryLoad = static_cast<uint32_t>(100 - status.availPhys * 100 / status.totalPhys);

    status.totalVirtual = UserAddressSpace();
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < status.totalVirtual)
        status.totalVirtual = limit.rlim_cur;
    uint64_t used = 0;
    ReadKilobytes("/proc/self/status", "VmSize", used);
    status.availVirtual = used < status.totalVirtual ? status.totalVirtual - used : 0;
}
