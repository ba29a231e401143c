#include "FakeMemorySource.h"

void FakeMemorySource::GlobalMemoryStatus(MemoryStatus& result)
{
    LogCall(log, "memory");
    result = status;
}
