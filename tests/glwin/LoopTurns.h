// Turns of the layer's own main loop, for tests that need what the loop does but not its endless run.
#ifndef TESTS_GLWIN_LOOPTURNS_H
#define TESTS_GLWIN_LOOPTURNS_H

#include <functional>

// Turns the main loop until done() holds; false when the bound passes first.
bool TurnUntil(const std::function<bool()>& done, int boundMilliseconds = 20000);

#endif
