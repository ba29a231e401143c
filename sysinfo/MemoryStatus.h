#pragma once

#include <cstdint>

// The memory status record. Byte counts are 64-bit: a 32-bit count wraps on
// machines with more than 4 GB.
struct MemoryStatus {
    uint32_t length = 0;
    uint32_t memoryLoad = 0;
    uint64_t totalPhys = 0;
    uint64_t availPhys = 0;
    uint64_t totalPageFile = 0;
    uint64_t availPageFile = 0;
    uint64_t totalVirtual = 0;
    uint64_t availVirtual = 0;
};
