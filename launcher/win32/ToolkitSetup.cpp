#include "ToolkitSetup.h"

// The Windows toolkit needs nothing before the launcher's windows.
void SetUpToolkit()
{
}
