// The standard options of glutInit, read from a private copy of the argument vector.
#ifndef GLWIN_INITARGUMENTS_H
#define GLWIN_INITARGUMENTS_H

#include <vector>

namespace glwin {

struct InitArguments {
    const char* displayName = nullptr;
    const char* geometry = nullptr;  // the last "-geometry" value
    bool iconic = false;
    bool glDebug = false;
    bool forceDirect = false;
    bool tryDirect = true;
    std::vector<const char*> warnings;  // due in this order, before any fatal error
    const char* fatal = nullptr;        // the fatal error that ends parsing, if any
};

// Reads options from copy[1..] until the first other text; each recognised option is removed
// from the caller's vector (*argcp, argv). Stops at the first fatal error.
InitArguments ParseInitArguments(int copyCount, char* const* copy, int* argcp, char** argv);

// X geometry text -> mask of present values: 1 x, 2 y, 4 width, 8 height, 0x10 x negative,
// 0x20 y negative. Values not in the mask are left as they were.
int ParseGeometry(const char* text, int* x, int* y, int* width, int* height);

// Applies a "-geometry" value to the initial size and position.
void ApplyGeometry(const char* text, int screenWidth, int screenHeight);

}  // namespace glwin

#endif
