#pragma once

#include "MemoryStatus.h"

class MemorySource {
public:
    virtual ~MemorySource() = default;
    // Fills the six byte counts; reports no failure (unknown counts are 0).
    virtual void GlobalMemoryStatus(MemoryStatus& status) = 0;
};
