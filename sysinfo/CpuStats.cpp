/*
 * Keeps raw CPUID registers and works out family, model, stepping and feature tests from them at
 * each call, so these cannot disagree with the stored signature. SetVendor ties the vendor text to
 * its code, and both copy operations go through Assign. Nothing here runs CPUID; the values arrive
 * through the setters.
 */
#include "CpuStats.h"

#include "UnknownText.h"

namespace {

struct VendorEntry {
    const char* text;
    int32_t code;
};

// The texts must match the twelve vendor characters exactly, case included; CpuInfo compares with
// code 1 to decide on Intel naming.
const VendorEntry kVendors[] = {
    {"GenuineIntel", 1},
    {"AuthenticAMD", 2},
    {"CyrixInstead", 3},
    {"CentaurHauls", 4},
};

}  // namespace

// Goes through SetVendor so that text and code agree from the start.
CpuStats::CpuStats()
{
    SetVendor(kUnknownText);
}

// The default constructor runs first, so Assign works on a fully built object.
CpuStats::CpuStats(const CpuStats& other) : CpuStats()
{
    Assign(other);
}

CpuStats& CpuStats::operator=(const CpuStats& other)
{
    if (&other != this)
        Assign(other);
    return *this;
}

CpuStats::~CpuStats() = default;

void CpuStats::SetCpuidSupported(bool supported) { m_cpuidSupported = supported; }
bool CpuStats::IsCpuidSupported() const { return m_cpuidSupported; }
uint32_t CpuStats::GetSignature() const { return m_leaf1.GetEax(); }
// Family and model as the makers' manuals and /proc/cpuinfo count them: the extended family field
// extends family 15, the extended model field every family from 6 on.
uint32_t CpuStats::GetFamily() const
{
    const uint32_t family = (GetSignature() >> 8) & 0xF;
    // 0x00A20F10 has family field 15 and extended field 10, which makes 25. In 0x000906EA the
    // field is 6 and stays 6.
    return family == 0xF ? family + ((GetSignature() >> 20) & 0xFF) : family;
}

uint32_t CpuStats::GetModel() const
{
    const uint32_t model = (GetSignature() >> 4) & 0xF;
    // The extended field becomes the high four bits: 0x000906EA has 0xE and 9, giving 0x9E, or
    // 158. For family 5 it is ignored.
    return GetFamily() >= 6 ? model + (((GetSignature() >> 16) & 0xF) << 4) : model;
}

uint32_t CpuStats::GetStepping() const { return GetSignature() & 0xF; }
std::string CpuStats::GetName() const { return m_name; }
std::string CpuStats::GetVendor() const { return m_vendor; }
int32_t CpuStats::GetVendorCode() const { return m_vendorCode; }
// Every bit of the mask must be set, so 0x800010 asks for two features at once; a mask of 0 is met
// by anything.
bool CpuStats::HasFeature(uint32_t mask) const { return (GetFeatureFlags() & mask) == mask; }
bool CpuStats::HasExtendedFeature(uint32_t mask) const { return (m_extendedFeatureFlags & mask) == mask; }
uint32_t CpuStats::GetFeatureFlags() const { return m_leaf1.GetEdx(); }
uint32_t CpuStats::GetExtendedFeatureFlags() const { return m_extendedFeatureFlags; }
uint32_t CpuStats::GetLeaf1Ebx() const { return m_leaf1.GetEbx(); }
uint32_t CpuStats::GetLeaf1Ecx() const { return m_leaf1.GetEcx(); }
uint32_t CpuStats::GetCacheEax() const { return m_cache.GetEax(); }
uint32_t CpuStats::GetCacheEbx() const { return m_cache.GetEbx(); }
uint32_t CpuStats::GetCacheEcx() const { return m_cache.GetEcx(); }
uint32_t CpuStats::GetCacheEdx() const { return m_cache.GetEdx(); }
uint32_t CpuStats::GetL2CacheEax() const { return m_l2Cache.GetEax(); }
uint32_t CpuStats::GetL2CacheEbx() const { return m_l2Cache.GetEbx(); }
uint32_t CpuStats::GetL2CacheEcx() const { return m_l2Cache.GetEcx(); }
uint32_t CpuStats::GetL2CacheEdx() const { return m_l2Cache.GetEdx(); }
void CpuStats::SetSignature(uint32_t value) { m_leaf1.SetEax(value); }
void CpuStats::SetName(const std::string& name) { m_name = name; }

void CpuStats::SetVendor(const std::string& vendor)
{
    m_vendor = vendor;
    // Cleared first, so a vendor outside the table gets 0 rather than the code of the one before.
    m_vendorCode = 0;
    for (const VendorEntry& entry : kVendors) {
        if (vendor == entry.text)
            m_vendorCode = entry.code;
    }
}

void CpuStats::SetFeatureFlags(uint32_t value) { m_leaf1.SetEdx(value); }
void CpuStats::SetExtendedFeatureFlags(uint32_t value) { m_extendedFeatureFlags = value; }
void CpuStats::SetLeaf1Ebx(uint32_t value) { m_leaf1.SetEbx(value); }
void CpuStats::SetLeaf1Ecx(uint32_t value) { m_leaf1.SetEcx(value); }
void CpuStats::SetCacheEax(uint32_t value) { m_cache.SetEax(value); }
void CpuStats::SetCacheEbx(uint32_t value) { m_cache.SetEbx(value); }
void CpuStats::SetCacheEcx(uint32_t value) { m_cache.SetEcx(value); }
void CpuStats::SetCacheEdx(uint32_t value) { m_cache.SetEdx(value); }
void CpuStats::SetL2CacheEax(uint32_t value) { m_l2Cache.SetEax(value); }
void CpuStats::SetL2CacheEbx(uint32_t value) { m_l2Cache.SetEbx(value); }
void CpuStats::SetL2CacheEcx(uint32_t value) { m_l2Cache.SetEcx(value); }
void CpuStats::SetL2CacheEdx(uint32_t value) { m_l2Cache.SetEdx(value); }

// SetVendor derives the code again from the text. A field added to the class has to be copied here
// too, or copies lose it.
void CpuStats::Assign(const CpuStats& other)
{
    SetCpuidSupported(other.IsCpuidSupported());
    SetVendor(other.GetVendor());
    SetName(other.GetName());
    SetExtendedFeatureFlags(other.GetExtendedFeatureFlags());
    m_leaf1 = other.m_leaf1;
    m_cache = other.m_cache;
    m_l2Cache = other.m_l2Cache;
}
