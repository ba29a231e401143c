#pragma once

#include "InputSource.h"

// Keyboard and pointer settings through a display connection of its own,
// opened for each query and closed again. A display that does not answer in time counts as none.
class X11InputSource : public InputSource {
public:
    bool QueryKeyboard(KeyboardFacts& facts) override;
    void QueryMouse(MouseFacts& facts) override;
};
