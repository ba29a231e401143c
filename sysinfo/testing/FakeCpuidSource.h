#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CallLog.h"
#include "CpuidSource.h"

// A CPUID table. Leaves not set answer zeros. Logs "cpuid".
class FakeCpuidSource : public CpuidSource {
public:
    struct Leaf {
        uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
    };

    bool TestIdFlag() override;
    void Execute(uint32_t leaf, uint32_t& eax, uint32_t& ebx, uint32_t& ecx, uint32_t& edx) override;

    void SetLeaf(uint32_t leaf, uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx);
    // Leaf 0: highest standard leaf and the 12-character vendor text.
    void SetVendor(const std::string& vendor, uint32_t highestLeaf = 2);
    // Leaf 1: signature, brand index / misc (EBX), ECX and feature flags (EDX).
    void SetFeatures(uint32_t signature, uint32_t edx, uint32_t ebx = 0, uint32_t ecx = 0);
    // Leaf 2 with its count byte 1 in EAX.
    void SetCacheDescriptors(uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx);
    // EAX of leaf 0x80000000.
    void SetHighestExtendedLeaf(uint32_t leaf);
    // Leaves 0x80000002-0x80000004 (at most 48 characters), raising the highest extended leaf to 0x80000004.
    void SetBrandString(const std::string& brand);

    bool idFlag = true;
    std::map<uint32_t, Leaf> leaves;
    std::vector<uint32_t> executed;
    CallLog* log = nullptr;
};
