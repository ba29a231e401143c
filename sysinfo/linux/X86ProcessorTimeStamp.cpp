#include <x86intrin.h>

#include "ProcessorTimeStamp.h"

uint32_t ProcessorTimeStamp() { return static_cast<uint32_t>(__rdtsc()); }
