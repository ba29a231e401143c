// Builds one aggregate as the report does and prints what the Linux tools of the comparison print.
#include <cstdio>

#include "SysInfo.h"

int main()
{
    const SysInfo info(true, 3, 2, 0);
    std::printf("%s\n%s x %s\n%s\n%s%s %s\n", info.GetCpuType().c_str(), info.GetCpuSpeedText().c_str(),
                info.GetNumberOfProcessorsText().c_str(), info.GetTotalPhysicalMemory().c_str(),
                info.GetDrivesText().c_str(), info.GetHostName().c_str(), info.GetIPAddress().c_str());
    return 0;
}
