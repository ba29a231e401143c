#include "Win32Api.h"
#include "Win32MemorySource.h"

#include <mutex>

void Win32MemorySource::GlobalMemoryStatus(MemoryStatus& status)
{
    // One call at a time: Wine answers a second call within a second from a cache that it fills
    // without a lock, so a concurrent call can read it still empty (a total of 0 bytes).
    static std::mutex oneAtATime;
    MEMORYSTATUSEX info{};
    info.dwLength = sizeof(info);
    bool read;
    {
        const std::lock_guard<std::mutex> lock(oneAtATime);
        read = ::GlobalMemoryStatusEx(&info);
    }
    if (!read) {
        status = MemoryStatus();
        return;
    }
    status.length = info.dwLength;
    status.memoryLoad = info.dwMemoryLoad;
    status.totalPhys = info.ullTotalPhys;
    status.availPhys = info.ullAvailPhys;
    status.totalPageFile = info.ullTotalPageFile;
    status.availPageFile = info.ullAvailPageFile;
    status.totalVirtual = info.ullTotalVirtual;
    status.availVirtual = info.ullAvailVirtual;
}
