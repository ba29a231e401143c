#pragma once

// Where the graphics facts of the report come from: the real one makes a GL window of the
// window layer current and asks OpenGL; tests give fixed texts.
class GraphicsSource
{
public:
    virtual ~GraphicsSource() = default;
    // Creates one more hidden GL window and makes its rendering context current.
    virtual void MakeContextCurrent() = 0;
    // The answer of glGetString for the current context; null when there is none.
    virtual const char* GetString(unsigned int name) = 0;
};
