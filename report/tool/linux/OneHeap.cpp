/*
 * Limits glibc's malloc to a single arena shared by all threads.
 */
#include "OneHeap.h"

#include <malloc.h>

void UseOneHeap()
{
    mallopt(M_ARENA_MAX, 1);
}
