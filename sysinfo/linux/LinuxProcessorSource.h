#pragma once

#include "ProcessorSource.h"

// Processor count from sysconf, priority through the nice value, nominal speed from cpufreq.
class LinuxProcessorSource : public ProcessorSource {
public:
    uint32_t GetNumberOfProcessors() override;
    int32_t GetPriority() override;
    void RaisePriority() override;
    void SetPriority(int32_t priority) override;
    bool ReadNominalMhz(uint32_t& mhz) override;
};
