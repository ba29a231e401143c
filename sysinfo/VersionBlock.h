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
};
