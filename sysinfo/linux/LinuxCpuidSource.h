#pragma once

#include "CpuidSource.h"

// CPUID through the compiler's <cpuid.h>.
class LinuxCpuidSource : public CpuidSource {
public:
    bool TestIdFlag() override;
    void Execute(uint32_t leaf, uint32_t& eax, uint32_t& ebx, uint32_t& ecx, uint32_t& edx) override;
};
