#include "NoDisplayInputSource.h"

bool NoDisplayInputSource::QueryKeyboard(KeyboardFacts& facts)
{
    facts = KeyboardFacts();
    return true;
}

void NoDisplayInputSource::QueryMouse(MouseFacts& facts)
{
    facts = MouseFacts();
}
