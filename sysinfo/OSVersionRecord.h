#pragma once

#include <cstdint>

// Working record of the detailed version procedure.
struct OSVersionRecord {
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    uint32_t buildNumber = 0;
    // 0 unrecognised, 2 Win32s on 16-bit Windows, 3 Windows 95/98/Me, 4 NT, 5 CE.
    int32_t platformClass = 0;
    char servicePack[128] = {};
    uint16_t servicePackNumber = 0;
};
