#include "Win32Api.h"
#include "Win32CpuidSource.h"

#include <cpuid.h>

bool Win32CpuidSource::TestIdFlag()
{
    // On i386 this flips the EFLAGS identification bit; on x86-64 CPUID always exists.
    return __get_cpuid_max(0, nullptr) != 0;
}

void Win32CpuidSource::Execute(uint32_t leaf, uint32_t& eax, uint32_t& ebx, uint32_t& ecx, uint32_t& edx)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid_count(leaf, 0, a, b, c, d);
    eax = a;
    ebx = b;
    ecx = c;
    edx = d;
}
