#include "ProcessorTimeStamp.h"

// No time-stamp counter: every measurement method gives 0 and the speed reads "Unknown".
uint32_t ProcessorTimeStamp() { return 0; }
