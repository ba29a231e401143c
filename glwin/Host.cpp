#include <glwin/glwin_host.h>

#include "Diagnostics.h"
#include "LayerState.h"

namespace glwin {

int HostEventFileDescriptor()
{
    return Layer().connectionOpen ? LayerPlatform().EventFileDescriptor() : -1;
}

void HostDispatchPendingEvents()
{
    if (Layer().connectionOpen) LayerPlatform().DispatchPendingEvents();
}

const char* HostLastFatalError()
{
    return LastFatalError();
}

}  // namespace glwin
