#include "LinuxMemorySource.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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

// End of the [stack] mapping in /proc/self/maps; 0 when not found.
uint64_t StackEnd()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.size() < 7 || line.compare(line.size() - 7, 7, "[stack]") != 0)
            continue;
        unsigned long long first = 0, last = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx", &first, &last) == 2)
            return last;
    }
    return 0;
}

enum class Mapping { Allowed, Refused, Unknown };

// Whether the kernel would map a page at this address: a mapping already there counts as allowed.
Mapping PageMapping(uint64_t address, size_t page)
{
    void* wanted = reinterpret_cast<void*>(static_cast<uintptr_t>(address));
    void* got = mmap(wanted, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
    if (got == MAP_FAILED)
        return errno == EEXIST ? Mapping::Allowed : Mapping::Refused;
    munmap(got, page);
    // A kernel that does not know MAP_FIXED_NOREPLACE takes the address as a mere hint.
    return got == wanted ? Mapping::Allowed : Mapping::Unknown;
}

// Top of the address space the kernel gives this process unasked. The stack sits at the top of
// that window, which is a power of two (a kernel with more, such as 5-level paging on x86-64,
// maps above it only on request); the last page or so of it may still be refused.
uint64_t UserAddressSpace()
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const uint64_t stackEnd = StackEnd();
    if (stackEnd == 0 || page == 0 || stackEnd % page != 0)
        return sizeof(void*) == 4 ? 0xC0000000ull : (uint64_t(1) << 47) - 4096;
    uint64_t window = 1;
    while (window < stackEnd && window < (uint64_t(1) << 63))
        window <<= 1;
    // The last allowed page lies in [stackEnd - page, window).
    uint64_t allowed = (stackEnd - page) / page;
    uint64_t refused = window / page;
    while (refused - allowed > 1) {
        const uint64_t middle = allowed + (refused - allowed) / 2;
        switch (PageMapping(middle * page, page)) {
        case Mapping::Allowed:
            allowed = middle;
            break;
        case Mapping::Refused:
            refused = middle;
            break;
        case Mapping::Unknown:
            return window;
        }
    }
    return refused * page;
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
