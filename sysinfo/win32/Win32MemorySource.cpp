#include "Win32Api.h"
#include "Win32MemorySource.h"

void Win32MemorySource::GlobalMemoryStatus(MemoryStatus& status)
{
    MEMORYSTATUSEX info{};
    info.dwLength = sizeof(info);
    if (!::GlobalMemoryStatusEx(&info)) {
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
