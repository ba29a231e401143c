#include "LinuxCpuidSource.h"

// Processors other than x86 have no CPUID: the identification keeps its defaults.
bool LinuxCpuidSource::TestIdFlag() { return false; }

void LinuxCpuidSource::Execute(uint32_t, uint32_t& eax, uint32_t& ebx, uint32_t& ecx, uint32_t& edx)
{
    eax = ebx = ecx = edx = 0;
}
