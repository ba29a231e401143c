#include "DefaultFrameSize.h"

// The system places and sizes a new top-level window itself (three quarters of the screen).
wxSize DefaultFrameSize()
{
    return wxDefaultSize;
}
