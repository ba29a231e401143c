#include "LayerEventWatch.h"

// The layer's windows get their messages through the window procedure from the toolkit's own message
// loop: nothing to watch.
void WatchLayerEvents()
{
}
