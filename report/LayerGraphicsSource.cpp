#include "LayerGraphicsSource.h"

#include <glwin/glwin.h>
#include <glwin/glwin_host.h>

#include "DisplayAnswers.h"

#include <cstdlib>

namespace
{
bool creatingWindow = false;

// The layer calls this before it ends the program on a fatal error. A failure to make the
// report's window only costs the graphics facts, so during that call it becomes an exception
// the report handles; at any other time the program ends as the layer intends.
void EndOrThrow(int status)
{
    if (creatingWindow)
    {
        creatingWindow = false;
        throw GraphicsUnavailable(glwin::HostLastFatalError());
    }
    std::exit(status);
}
}

void LayerGraphicsSource::MakeContextCurrent()
{
    // The trailing line end keeps this an ordinary window rather than the layer's own
    // share-context window; the number it returns is not needed.
    creatingWindow = true;
    try
    {
        // The layer would wait for a display that takes the connection and never answers.
        if (glwin::HostEventFileDescriptor() < 0 && !DisplayAnswers())
            glwin::HostGiveUpDisplay(EndOrThrow);
        __glutCreateWindowWithExit("share_context\n", EndOrThrow);
    }
    catch (...)
    {
        creatingWindow = false;
        throw;
    }
    creatingWindow = false;
}

const char* LayerGraphicsSource::GetString(unsigned int name)
{
    return reinterpret_cast<const char*>(glwin::HostGetString(static_cast<GLenum>(name)));
}
