// For programs that run their own event loop and never the layer's (the launcher): the layer's
// display connection to watch, and a call that hands it the events waiting there. Not exported.
#ifndef GLWIN_GLWIN_HOST_H
#define GLWIN_GLWIN_HOST_H

#include <glwin/glwin.h>

namespace glwin {

// File descriptor of the layer's display connection, or -1 while none is open.
int HostEventFileDescriptor();

// Handles every event already queued or readable on the layer's connection; never blocks.
// Call it when the descriptor becomes readable and after each call into the layer, since
// the connection may have read events into its queue meanwhile. Does nothing where the layer has
// no connection of its own (Win32: the host's message loop dispatches to the layer's windows).
void HostDispatchPendingEvents();

// The line the layer wrote for its last fatal error, without the line end; empty before the
// first. A host whose exit function does not return (it throws, say) can show it.
const char* HostLastFatalError();

// For a host that has found the display not answering: the layer gives it up as a display it cannot
// open, through its fatal-error path with exitFunction in place of the program's end, as
// __glutCreateWindowWithExit would have. Does nothing once the layer's connection is open.
void HostGiveUpDisplay(void (*exitFunction)(int));

// glGetString for the current context, through the GL library the layer has opened; null when there
// is none.
const GLubyte* HostGetString(GLenum name);

}  // namespace glwin

#endif
