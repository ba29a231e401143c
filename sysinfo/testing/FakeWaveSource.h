#pragma once

#include <cstdint>
#include <vector>

#include "CallLog.h"
#include "WaveSource.h"

// Waveform-output devices. Logs "wave".
class FakeWaveSource : public WaveSource {
public:
    uint32_t GetNumDevs() override;
    bool GetDevCaps(uint32_t device, WaveOutCaps& caps) override;

    uint32_t devices = 0;
    bool capsWork = true;
    // Capabilities of device 0; support bits: 0x1 pitch, 0x2 playback rate, 0x4 volume.
    WaveOutCaps caps;
    std::vector<uint32_t> askedDevices;
    CallLog* log = nullptr;
};
