#pragma once

#include "GraphicsSource.h"

// glGetString's names. Not from GL/gl.h: on Windows it brings in windows.h, whose A/W macros would
// rename the probes' calls in the tests that include this.
const unsigned int kGlRenderer = 0x1F01;
const unsigned int kGlExtensions = 0x1F03;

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
        return name == kGlRenderer ? m_renderer : name == kGlExtensions ? m_extensions : nullptr;
    }

private:
    const char* m_renderer;
    const char* m_extensions;
    int* m_windows;
};
