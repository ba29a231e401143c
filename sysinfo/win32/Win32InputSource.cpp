#include "Win32Api.h"
#include "Win32InputSource.h"

bool Win32InputSource::QueryKeyboard(KeyboardFacts& facts)
{
    int speed = facts.repeatSpeed;
    int delay = facts.repeatDelay;
    const bool read = ::SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0) &&
                      ::SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
    if (!read)
        return false;
    facts.repeatSpeed = speed;
    facts.repeatDelay = delay;
    return true;
}

void Win32InputSource::QueryMouse(MouseFacts& facts)
{
    facts = MouseFacts();
    facts.present = ::GetSystemMetrics(SM_MOUSEPRESENT) != 0;
    if (!facts.present)
        return;
    facts.buttonsSwapped = ::GetSystemMetrics(SM_SWAPBUTTON) != 0;
    int mouse[3] = {};
    if (::SystemParametersInfoA(SPI_GETMOUSE, 0, mouse, 0)) {
        facts.firstThreshold = mouse[0];
        facts.secondThreshold = mouse[1];
        facts.acceleration = mouse[2];
    }
}
