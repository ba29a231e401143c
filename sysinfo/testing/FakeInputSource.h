#pragma once

#include "CallLog.h"
#include "InputSource.h"

// Keyboard and mouse settings. Logs "keyboard" and "mouse".
class FakeInputSource : public InputSource {
public:
    bool QueryKeyboard(KeyboardFacts& facts) override;
    void QueryMouse(MouseFacts& facts) override;

    bool keyboardWorks = true;
    KeyboardFacts keyboard;
    MouseFacts mouse;
    CallLog* log = nullptr;
};
