#pragma once

#include <stdexcept>

// Where the graphics facts of the report come from: the real one makes a GL window of the
// window layer current and asks OpenGL; tests give fixed texts.
class GraphicsSource
{
public:
    virtual ~GraphicsSource() = default;
    // Creates one more hidden GL window and makes its rendering context current; throws
    // GraphicsUnavailable when that cannot be done.
    virtual void MakeContextCurrent() = 0;
    // The answer of glGetString for the current context; null when there is none.
    virtual const char* GetString(unsigned int name) = 0;
};

// No rendering context could be made current; what() tells why, as the user should read it.
class GraphicsUnavailable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
