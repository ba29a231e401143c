/*
 * Gathers processor facts through replaceable sources and keeps them, so that the getters only
 * read stored values. The constructor calls Refresh and, if asked, MeasureSpeed. The protected
 * steps are virtual, so a derived class can replace single ones in calls made after construction.
 */
#pragma once

#include <cstdint>
#include <string>

#include "CpuStats.h"
#include "SysInfoSources.h"

// Identifies the processor, counts processors and measures the clock speed.
class CpuInfo {
public:
    explicit CpuInfo(bool measureSpeed, const SysInfoSources& sources = SysInfoSources::Current());

    virtual ~CpuInfo();
    virtual void Refresh();
    // Needs the feature flags from Refresh, and takes over half a second when it falls back to the
    // multimedia timer.
    virtual void MeasureSpeed();
    virtual std::string GetCpuType() const;
    virtual int32_t GetSpeed(int32_t& speed) const;
    virtual std::string GetSpeedText() const;
    virtual int32_t GetNumberOfProcessors(int32_t& count) const;
    virtual std::string GetNumberOfProcessorsText() const;
    virtual int32_t GetFamily() const;
    virtual int32_t GetModel() const;
    virtual int32_t GetStepping() const;
    virtual CpuStats GetCpuStats() const;
    virtual void Assign(const CpuInfo& other);

protected:
    virtual bool TestCpuidSupport();
    virtual void Identify();
    virtual uint32_t ReadVendor();
    virtual void ReadFeatures();
    virtual void ReadCacheDescriptors();
    virtual void NameIntelProcessor();
    // Only sets the flags, so the caller must start them at false.
    virtual void CheckCacheDescriptors(uint32_t value, bool& noL2, bool& largeL2, bool firstRegister) const;
    virtual uint32_t GetHighestExtendedLeaf();
    virtual void ReadExtendedFeatures();
    virtual void ReadBrandString();
    virtual void ReadL1CacheInfo();
    virtual void ReadL2CacheInfo();
    virtual uint32_t MeasureSpeedWithPerformanceCounter();
    virtual uint32_t MeasureSpeedWithMultimediaTimer();
    virtual uint32_t ReadSpeedFromRegistry();
    virtual uint32_t ReadTimeStampCounter();

private:
    CpuStats m_stats;
    // Holds "0", a number with " MHz", or the unknown text.
    std::string m_speedText;
    std::string m_processorCountText;
    SysInfoSources m_sources;
};
