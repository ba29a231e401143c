#pragma once

#include "MemorySource.h"

// GlobalMemoryStatusEx: its counts do not wrap above 4 GB as GlobalMemoryStatus's do.
class Win32MemorySource : public MemorySource {
public:
    void GlobalMemoryStatus(MemoryStatus& status) override;
};
