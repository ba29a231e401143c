// Turns of the layer's work list and event handling for a while, never blocking past the time.
#ifndef TESTS_GLWIN_LOOPPUMP_H
#define TESTS_GLWIN_LOOPPUMP_H

void Pump(int milliseconds);

#endif
