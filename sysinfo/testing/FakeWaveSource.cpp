#include "FakeWaveSource.h"

uint32_t FakeWaveSource::GetNumDevs()
{
    LogCall(log, "wave");
    return devices;
}

bool FakeWaveSource::GetDevCaps(uint32_t device, WaveOutCaps& result)
{
    askedDevices.push_back(device);
    if (!capsWork || device >= devices)
        return false;
    result = caps;
    return true;
}
