#pragma once

#include <cstdint>

#include "WaveOutCaps.h"

class WaveSource {
public:
    virtual ~WaveSource() = default;
    virtual uint32_t GetNumDevs() = 0;
    virtual bool GetDevCaps(uint32_t device, WaveOutCaps& caps) = 0;
};
