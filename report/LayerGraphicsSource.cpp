#include "LayerGraphicsSource.h"

#include "GlWindowLayer.h"

#include <GL/gl.h>

void LayerGraphicsSource::MakeContextCurrent()
{
    CreateReportGlWindow();
}

const char* LayerGraphicsSource::GetString(unsigned int name)
{
    return reinterpret_cast<const char*>(glGetString(static_cast<GLenum>(name)));
}
