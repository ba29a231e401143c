#pragma once

#include <cstdint>
#include <string>

// Capabilities of one waveform-output device (the WAVEOUTCAPS shape).
// A platform without manufacturer ids leaves manufacturerId 0 and names the
// maker in manufacturerName instead.
struct WaveOutCaps {
    uint16_t manufacturerId = 0;
    std::string manufacturerName;
    std::string productName;
    uint32_t support = 0;
};
