#pragma once

#include "MemorySource.h"

// /proc/meminfo, the process's address space and /proc/self/status.
class LinuxMemorySource : public MemorySource {
public:
    void GlobalMemoryStatus(MemoryStatus& status) override;
};
