#include "GlWindowLayer.h"

#include <glwin/glwin.h>

#include <cstdlib>

void CreateReportGlWindow()
{
    // The trailing line end keeps this an ordinary window rather than the layer's own
    // share-context window; the number it returns is not needed.
    __glutCreateWindowWithExit("share_context\n", std::exit);
}
