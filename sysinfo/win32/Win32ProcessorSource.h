#pragma once

#include "ProcessorSource.h"

// GetSystemInfo, the process's priority class and the registry's "~MHz".
class Win32ProcessorSource : public ProcessorSource {
public:
    uint32_t GetNumberOfProcessors() override;
    int32_t GetPriority() override;
    void RaisePriority() override;
    void SetPriority(int32_t priority) override;
    bool ReadNominalMhz(uint32_t& mhz) override;
};
