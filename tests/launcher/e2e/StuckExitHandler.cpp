// Preloaded into the launcher: an exit handler that never returns, as a library's that joins a worker
// thread stuck on a slow disk, or waits for a lock the exiting thread holds.
#include <cstdlib>

#include <unistd.h>

namespace
{
void WaitForEver()
{
    for (;;)
        pause();
}

const bool registered = std::atexit(WaitForEver) == 0;
} // namespace
