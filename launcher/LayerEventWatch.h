#pragma once

// Lets the toolkit's event loop hand the GL window layer's events to the layer, as the layer's own
// main loop would: the launcher never runs that loop. Call after each call that may have opened the
// layer's display connection or queued events on it.
void WatchLayerEvents();
