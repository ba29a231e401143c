#include "DemoDisplay.h"

bool DemosHaveDisplay()
{
    // Every Windows desktop shows them.
    return true;
}
