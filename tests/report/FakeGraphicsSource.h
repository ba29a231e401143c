#pragma once

#include "GraphicsSource.h"

// glGetString's names. Not from GL/gl.h: on Windows it brings in windows.h, whose A/W macros would
// rename the probes' calls in the tests that include this.
const unsigned int kGlRenderer = 0x1F01;
const unsigned int kGlExtensions = 0x1F03;

#include <string>

// Fixed renderer and extension texts (null for none); counts the windows made current. While
// *failure is not empty, no context can be made current and that is the reason given.
class FakeGraphicsSource : public GraphicsSource
{
public:
    FakeGraphicsSource(const char* renderer, const char* extensions, int* windows, const std::string* failure = nullptr)
        : m_renderer(renderer), m_extensions(extensions), m_windows(windows), m_failure(failure)
    {
    }

    void MakeContextCurrent() override
    {
        m_current = false;
        if (m_failure && !m_failure->empty())
            throw GraphicsUnavailable(*m_failure);
        ++*m_windows;
        m_current = true;
    }

    const char* GetString(unsigned int name) override
    {
        if (!m_current)
            return nullptr;
        return name == kGlRenderer ? m_renderer : name == kGlExtensions ? m_extensions : nullptr;
    }

private:
    const char* m_renderer;
    const char* m_extensions;
    int* m_windows;
    const std::string* m_failure;
    bool m_current = false;
};
