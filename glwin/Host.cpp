#include <glwin/glwin_host.h>

#include "Diagnostics.h"
#include "GlEntryPoints.h"
#include "LayerState.h"
#include "LayerWindows.h"

namespace glwin {

int HostEventFileDescriptor()
{
    return Layer().connectionOpen ? LayerPlatform().EventFileDescriptor() : -1;
}

void HostDispatchPendingEvents()
{
    // Without a connection of its own (Win32) the host's loop already dispatches the layer's
    // messages; pumping the thread's queue here would take the host's messages, WM_QUIT included.
    if (Layer().connectionOpen && LayerPlatform().EventFileDescriptor() >= 0) LayerPlatform().DispatchPendingEvents();
}

const char* HostLastFatalError()
{
    return LastFatalError();
}

void HostGiveUpDisplay(void (*exitFunction)(int))
{
    if (Layer().connectionOpen) return;
    Layer().exitCallback = exitFunction;
    DisplayUnavailable();
}

const GLubyte* HostGetString(GLenum name)
{
    return Gl() ? Gl()->GetString(name) : nullptr;
}

}  // namespace glwin
