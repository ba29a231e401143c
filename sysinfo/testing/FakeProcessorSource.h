#pragma once

#include <cstdint>
#include <vector>

#include "CallLog.h"
#include "ProcessorSource.h"

// Processor count, a priority that records its changes, and an optional nominal speed.
// Logs "priority" when the speed measurement starts.
class FakeProcessorSource : public ProcessorSource {
public:
    uint32_t GetNumberOfProcessors() override;
    int32_t GetPriority() override;
    void RaisePriority() override;
    void SetPriority(int32_t priority) override;
    bool ReadNominalMhz(uint32_t& mhz) override;

    static const int32_t kRaised = 0x80;

    uint32_t processors = 1;
    int32_t priority = 0x20;
    // 0: the platform records no nominal speed.
    uint32_t nominalMhz = 0;
    // Every priority the process was given, in order.
    std::vector<int32_t> priorityChanges;
    CallLog* log = nullptr;
};
