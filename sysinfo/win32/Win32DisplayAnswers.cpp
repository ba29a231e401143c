#include "DisplayAnswers.h"

// Windows draws without a connection to a display server.
bool DisplayAnswers() { return true; }
