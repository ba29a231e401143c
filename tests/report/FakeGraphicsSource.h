#pragma once

#include "GraphicsSource.h"

#include <GL/gl.h>

// Fixed renderer and extension texts (null for none); counts the windows made current.
class FakeGraphicsSource : public GraphicsSource
{
public:
    FakeGraphicsSource(const char* renderer, const char* extensions, int* windows)
        : m_renderer(renderer), m_extensions(extensions), m_windows(windows)
    {
    }

    void MakeContextCurrent() override { ++*m_windows; }

    const char* GetString(unsigned int name) override
    {
        if (*m_windows == 0)
            return nullptr;
        return name == GL_RENDERER ? m_renderer : name == GL_EXTENSIONS ? m_extensions : nullptr;
    }

private:
    const char* m_renderer;
    const char* m_extensions;
    int* m_windows;
};
