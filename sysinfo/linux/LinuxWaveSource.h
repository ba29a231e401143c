#pragma once

#include "WaveSource.h"

// ALSA playback devices over all cards.
class LinuxWaveSource : public WaveSource {
public:
    uint32_t GetNumDevs() override;
    bool GetDevCaps(uint32_t device, WaveOutCaps& caps) override;
};
