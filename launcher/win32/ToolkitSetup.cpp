#include "ToolkitSetup.h"

// Nothing to set up: the native controls print no diagnostics of their own.
void SetUpToolkit()
{
}
