#include "StandardDescriptors.h"

#include <fcntl.h>
#include <io.h>

bool EnsureStandardDescriptors()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor)
    {
        // -1: closed; -2: a window program without a console, whose first _open would take this number.
        const intptr_t handle = _get_osfhandle(descriptor);
        if (handle != -1 && handle != -2)
            continue;
        const int opened = _open("NUL", descriptor == 0 ? _O_WRONLY : _O_RDONLY);
        if (opened < 0)
            return false;
        if (opened != descriptor)
        {
            const bool moved = _dup2(opened, descriptor) == 0;
            _close(opened);
            if (!moved)
                return false;
        }
    }
    return true;
}
