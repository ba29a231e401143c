// Waiting for the layer to have handled what the X server sent it.
#ifndef TESTS_GLWIN_X11_SETTLELAYER_H
#define TESTS_GLWIN_X11_SETTLELAYER_H

// Turns the layer's main loop until a round trip to the server finds no event waiting for the
// layer and its work list is empty: everything the server did before the call (another client's
// requests included, once that client has synchronised) has reached the callbacks, as has all that
// followed from it. False when that does not happen within the bound.
bool SettleLayer(int boundMilliseconds = 20000);

#endif
