#include "DefaultFrameSize.h"

// The system chooses the size of a window created without one: wxMSW passes CW_USEDEFAULT.
wxSize DefaultFrameSize()
{
    return wxDefaultSize;
}
