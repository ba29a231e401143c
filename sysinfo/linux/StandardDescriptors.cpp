#include "StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool EnsureStandardDescriptors()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor)
    {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lower numbers are open, so the null device gets this one.
        const int opened = open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY);
        if (opened < 0)
            return false;
        if (opened != descriptor)
        {
            const bool moved = dup2(opened, descriptor) == descriptor;
            close(opened);
            if (!moved)
                return false;
        }
    }
    return true;
}
