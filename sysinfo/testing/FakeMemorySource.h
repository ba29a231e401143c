#pragma once

#include "CallLog.h"
#include "MemorySource.h"

// A fixed memory status. Logs "memory".
class FakeMemorySource : public MemorySource {
public:
    void GlobalMemoryStatus(MemoryStatus& status) override;

    MemoryStatus status;
    CallLog* log = nullptr;
};
