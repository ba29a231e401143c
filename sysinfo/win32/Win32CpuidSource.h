#pragma once

#include "CpuidSource.h"

// The CPUID instruction itself.
class Win32CpuidSource : public CpuidSource {
public:
    bool TestIdFlag() override;
    void Execute(uint32_t leaf, uint32_t& eax, uint32_t& ebx, uint32_t& ecx, uint32_t& edx) override;
};
