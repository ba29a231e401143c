#pragma once

#include "InputFacts.h"

class InputSource {
public:
    virtual ~InputSource() = default;
    // False when the keyboard settings cannot be read; facts then untouched.
    virtual bool QueryKeyboard(KeyboardFacts& facts) = 0;
    // Sets present false when there is no mouse (or no display to ask).
    virtual void QueryMouse(MouseFacts& facts) = 0;
};
