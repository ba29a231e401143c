#pragma once

#include "InputSource.h"

// Keyboard and mouse as on a machine without a display: for programs that never show these
// settings and must not wait on the display to learn them.
class NoDisplayInputSource : public InputSource {
public:
    bool QueryKeyboard(KeyboardFacts& facts) override;
    void QueryMouse(MouseFacts& facts) override;
};
