#pragma once

#include <cstdint>
#include <string>

// A byte count with its unit (bytes, KB, MB, GB, TB) and the given number of decimals.
std::string FormatByteSize(uint64_t bytes, int decimals);
