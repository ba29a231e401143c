#pragma once

#include "InputSource.h"

// SystemParametersInfoA and GetSystemMetrics.
class Win32InputSource : public InputSource {
public:
    bool QueryKeyboard(KeyboardFacts& facts) override;
    void QueryMouse(MouseFacts& facts) override;
};
