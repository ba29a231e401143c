#pragma once

#include <cstdint>

// Keyboard and mouse settings as the platform reports them.
struct KeyboardFacts {
    int32_t repeatSpeed = 0;
    int32_t repeatDelay = 0;
};

struct MouseFacts {
    bool present = false;
    bool buttonsSwapped = false;
    int32_t firstThreshold = 0;
    int32_t secondThreshold = 0;
    int32_t acceleration = 0;
};
