/*
 * Carries the results of processor identification as a value that can be copied, with access to
 * single registers. CpuInfo fills one object leaf by leaf and hands out copies of it.
 */
#pragma once

#include <cstdint>
#include <string>

#include "RegisterValues.h"

// Raw CPUID results and the facts derived from them.
class CpuStats {
public:
    CpuStats();
    CpuStats(const CpuStats& other);
    CpuStats& operator=(const CpuStats& other);

    virtual ~CpuStats();
    virtual void SetCpuidSupported(bool supported);
    virtual bool IsCpuidSupported() const;
    // Leaf 1's EAX, from which family, model and stepping are cut out.
    virtual uint32_t GetSignature() const;
    virtual uint32_t GetFamily() const;
    virtual uint32_t GetModel() const;
    virtual uint32_t GetStepping() const;
    virtual std::string GetName() const;
    virtual std::string GetVendor() const;
    // 0 for a vendor without an entry in the table; "GenuineIntel" is 1.
    virtual int32_t GetVendorCode() const;
    virtual bool HasFeature(uint32_t mask) const;
    virtual bool HasExtendedFeature(uint32_t mask) const;
    virtual uint32_t GetFeatureFlags() const;
    virtual uint32_t GetExtendedFeatureFlags() const;
    virtual uint32_t GetLeaf1Ebx() const;
    virtual uint32_t GetLeaf1Ecx() const;
    // These four registers hold the leaf 2 descriptors or the leaf 0x80000005 data, whichever
    // CpuInfo stored last.
    virtual uint32_t GetCacheEax() const;
    virtual uint32_t GetCacheEbx() const;
    virtual uint32_t GetCacheEcx() const;
    virtual uint32_t GetCacheEdx() const;
    virtual uint32_t GetL2CacheEax() const;
    virtual uint32_t GetL2CacheEbx() const;
    virtual uint32_t GetL2CacheEcx() const;
    virtual uint32_t GetL2CacheEdx() const;
    virtual void SetSignature(uint32_t value);
    virtual void SetName(const std::string& name);
    virtual void SetVendor(const std::string& vendor);
    virtual void SetFeatureFlags(uint32_t value);
    virtual void SetExtendedFeatureFlags(uint32_t value);
    virtual void SetLeaf1Ebx(uint32_t value);
    virtual void SetLeaf1Ecx(uint32_t value);
    virtual void SetCacheEax(uint32_t value);
    virtual void SetCacheEbx(uint32_t value);
    virtual void SetCacheEcx(uint32_t value);
    virtual void SetCacheEdx(uint32_t value);
    virtual void SetL2CacheEax(uint32_t value);
    virtual void SetL2CacheEbx(uint32_t value);
    virtual void SetL2CacheEcx(uint32_t value);
    virtual void SetL2CacheEdx(uint32_t value);
    virtual void Assign(const CpuStats& other);

private:
    bool m_cpuidSupported = false;
    uint32_t m_extendedFeatureFlags = 0;
    // Changed through SetVendor only, which keeps m_vendorCode in step.
    std::string m_vendor;
    // Empty until SetName is called.
    std::string m_name;
    int32_t m_vendorCode = 0;
    // EAX is the signature and EDX the feature flags; EBX and ECX are kept as read.
    RegisterValues m_leaf1;
    RegisterValues m_cache;
    RegisterValues m_l2Cache;
};
