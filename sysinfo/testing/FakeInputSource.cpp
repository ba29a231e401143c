#include "FakeInputSource.h"

bool FakeInputSource::QueryKeyboard(KeyboardFacts& facts)
{
    LogCall(log, "keyboard");
    if (keyboardWorks)
        facts = keyboard;
    return keyboardWorks;
}

void FakeInputSource::QueryMouse(MouseFacts& facts)
{
    LogCall(log, "mouse");
    facts = mouse;
}
