#include "LayerGraphicsSource.h"

#include <glwin/glwin.h>

#include <GL/gl.h>

#include <cstdlib>

void LayerGraphicsSource::MakeContextCurrent()
{
    // The trailing line end keeps this an ordinary window rather than the layer's own
    // share-context window; the number it returns is not needed. A fatal error of the layer
    // ends the program with status 1.
    __glutCreateWindowWithExit("share_context\n", std::exit);
}

const char* LayerGraphicsSource::GetString(unsigned int name)
{
    return reinterpret_cast<const char*>(glGetString(static_cast<GLenum>(name)));
}
