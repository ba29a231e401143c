#pragma once

#include "WaveSource.h"

// The multimedia library's waveform-output devices.
class Win32WaveSource : public WaveSource {
public:
    uint32_t GetNumDevs() override;
    bool GetDevCaps(uint32_t device, WaveOutCaps& caps) override;
};
