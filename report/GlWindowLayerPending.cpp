#include "GlWindowLayer.h"

// Stands in until the GL window layer is part of the build: no window, so OpenGL answers null.
void CreateReportGlWindow()
{
}
