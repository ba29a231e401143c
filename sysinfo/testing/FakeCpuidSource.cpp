#include "FakeCpuidSource.h"

#include <cstring>

bool FakeCpuidSource::TestIdFlag()
{
    LogCall(log, "cpuid");
    return idFlag;
}

void FakeCpuidSource::Execute(uint32_t leaf, uint32_t& eax, uint32_t& ebx, uint32_t& ecx, uint32_t& edx)
{
    executed.push_back(leaf);
    const auto found = leaves.find(leaf);
    const Leaf values = found == leaves.end() ? Leaf() : found->second;
    eax = values.eax;
    ebx = values.ebx;
    ecx = values.ecx;
    edx = values.edx;
}

void FakeCpuidSource::SetLeaf(uint32_t leaf, uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx)
{
    leaves[leaf] = Leaf{eax, ebx, ecx, edx};
}

void FakeCpuidSource::SetVendor(const std::string& vendor, uint32_t highestLeaf)
{
    char text[12] = {};
    std::memcpy(text, vendor.data(), vendor.size() < 12 ? vendor.size() : 12);
    uint32_t ebx = 0, edx = 0, ecx = 0;
    std::memcpy(&ebx, text, 4);
    std::memcpy(&edx, text + 4, 4);
    std::memcpy(&ecx, text + 8, 4);
    SetLeaf(0, highestLeaf, ebx, ecx, edx);
}

void FakeCpuidSource::SetFeatures(uint32_t signature, uint32_t edx, uint32_t ebx, uint32_t ecx)
{
    SetLeaf(1, signature, ebx, ecx, edx);
}

void FakeCpuidSource::SetCacheDescriptors(uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx)
{
    SetLeaf(2, eax, ebx, ecx, edx);
}

void FakeCpuidSource::SetHighestExtendedLeaf(uint32_t leaf)
{
    leaves[0x80000000u].eax = leaf;
}

void FakeCpuidSource::SetBrandString(const std::string& brand)
{
    char text[48] = {};
    std::memcpy(text, brand.data(), brand.size() < 48 ? brand.size() : 48);
    for (uint32_t i = 0; i < 3; ++i) {
        uint32_t regs[4];
        std::memcpy(regs, text + 16 * i, 16);
        SetLeaf(0x80000002u + i, regs[0], regs[1], regs[2], regs[3]);
    }
    if (leaves[0x80000000u].eax < 0x80000004u)
        SetHighestExtendedLeaf(0x80000004u);
}
