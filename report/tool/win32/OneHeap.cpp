#include "OneHeap.h"

// Threads share the process heap here already.
void UseOneHeap() {}
