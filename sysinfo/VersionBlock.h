#pragma once

#include <cstdint>
#include <string>

// What the platform's version query reports (the OSVERSIONINFO shape).
struct VersionBlock {
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    uint32_t buildNumber = 0;
    uint32_t platformId = 0;
    std::string csdVersion;
    // Extended block only (wProductType): 1 workstation, 2 domain controller, 3 server; 0 when not reported.
    uint8_t productType = 0;
};
