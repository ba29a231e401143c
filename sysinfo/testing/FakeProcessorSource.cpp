#include "FakeProcessorSource.h"

uint32_t FakeProcessorSource::GetNumberOfProcessors() { return processors; }

int32_t FakeProcessorSource::GetPriority()
{
    LogCall(log, "priority");
    return priority;
}

void FakeProcessorSource::RaisePriority()
{
    priority = kRaised;
    priorityChanges.push_back(priority);
}

void FakeProcessorSource::SetPriority(int32_t value)
{
    priority = value;
    priorityChanges.push_back(priority);
}

bool FakeProcessorSource::ReadNominalMhz(uint32_t& mhz)
{
    if (nominalMhz == 0)
        return false;
    mhz = nominalMhz;
    return true;
}
