#pragma once

#include <cstdint>

// Low 32 bits of the processor's time-stamp counter; 0 on processors without one.
uint32_t ProcessorTimeStamp();
