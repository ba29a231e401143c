#pragma once

#include <cstdint>

// Processor count, scheduling priority and the nominal clock speed the
// platform records.
class ProcessorSource {
public:
    virtual ~ProcessorSource() = default;
    virtual uint32_t GetNumberOfProcessors() = 0;
    // Opaque platform value that SetPriority accepts back unchanged.
    virtual int32_t GetPriority() = 0;
    // Asks for high priority; a refusal is ignored.
    virtual void RaisePriority() = 0;
    virtual void SetPriority(int32_t priority) = 0;
    // Recorded nominal speed in MHz; false when the platform records none.
    virtual bool ReadNominalMhz(uint32_t& mhz) = 0;
};
