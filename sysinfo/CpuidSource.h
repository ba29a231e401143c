#pragma once

#include <cstdint>

// The processor's identification instruction. A platform without it answers
// false to TestIdFlag and is never asked to execute a leaf.
class CpuidSource {
public:
    virtual ~CpuidSource() = default;
    // True when the EFLAGS identification bit can be flipped.
    virtual bool TestIdFlag() = 0;
    virtual void Execute(uint32_t leaf, uint32_t& eax, uint32_t& ebx, uint32_t& ecx, uint32_t& edx) = 0;
};
