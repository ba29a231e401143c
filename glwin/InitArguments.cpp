#include "InitArguments.h"

#include <climits>
#include <cstring>

#include <glwin/glwin.h>

#include "LayerState.h"

namespace glwin {

namespace {

const char BothDirectAndIndirect[] = "cannot force both direct and indirect rendering.";

void RemoveArguments(int* argcp, char** argv, int count)
{
    // Options are only recognised before the first other argument, so the one being
    // removed always starts at position 1; the null entry moves down with the rest.
    const int total = *argcp;
    for (int i = 1; i + count <= total; ++i) argv[i] = argv[i + count];
    *argcp = total - count;
}

// Optional sign, then decimal digits; false without digits or outside the int range.
bool ReadInteger(const char*& p, int* value)
{
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    const char* start = p;
    long long result = 0;
    while (*p >= '0' && *p <= '9') {
        result = result * 10 + (*p++ - '0');
        if (result > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (p == start) return false;
    if (negative) result = -result;
    if (result > INT_MAX || result < INT_MIN) return false;
    *value = static_cast<int>(result);
    return true;
}

}  // namespace

InitArguments ParseInitArguments(int copyCount, char* const* copy, int* argcp, char** argv)
{
    InitArguments args;
    for (int i = 1; i < copyCount; ++i) {
        const char* text = copy[i];
        const bool hasValue = i + 1 < copyCount;
        int removed = 1;
        if (std::strcmp(text, "-display") == 0) {
            args.warnings.push_back("-display option not supported by Win32 GLUT.");
            if (!hasValue) {
                args.fatal = "follow -display option with X display name.";
                return args;
            }
            args.displayName = copy[++i];
            removed = 2;
        } else if (std::strcmp(text, "-geometry") == 0) {
            if (!hasValue) {
                args.fatal = "follow -geometry option with geometry parameter.";
                return args;
            }
            args.geometry = copy[++i];
            removed = 2;
        } else if (std::strcmp(text, "-direct") == 0) {
            args.warnings.push_back("-direct option not supported by Win32 GLUT.");
            if (!args.tryDirect) {
                args.fatal = BothDirectAndIndirect;
                return args;
            }
            args.forceDirect = true;
        } else if (std::strcmp(text, "-indirect") == 0) {
            args.warnings.push_back("-indirect option not supported by Win32 GLUT.");
            if (args.forceDirect) {
                args.fatal = BothDirectAndIndirect;
                return args;
            }
            args.tryDirect = false;
        } else if (std::strcmp(text, "-iconic") == 0) {
            args.iconic = true;
        } else if (std::strcmp(text, "-gldebug") == 0) {
            args.glDebug = true;
        } else if (std::strcmp(text, "-sync") == 0) {
            args.warnings.push_back("-sync option not supported by Win32 GLUT.");
        } else {
            break;
        }
        RemoveArguments(argcp, argv, removed);
    }
    return args;
}

int ParseGeometry(const char* text, int* x, int* y, int* width, int* height)
{
    if (!text || !*text) return 0;
    const char* p = text;
    if (*p == '=') ++p;
    int mask = 0;
    int w = 0, h = 0, px = 0, py = 0;
    if (*p != '+' && *p != '-' && *p != 'x') {
        if (!ReadInteger(p, &w)) return 0;
        mask |= 4;
    }
    if (*p == 'x' || *p == 'X') {
        ++p;
        if (!ReadInteger(p, &h)) return 0;
        mask |= 8;
    }
    if (*p == '+' || *p == '-') {
        const bool negative = (*p++ == '-');
        if (!ReadInteger(p, &px)) return 0;
        if (negative) {
            if (px == INT_MIN) return 0;
            px = -px;
            mask |= 0x10;
        }
        mask |= 1;
        if (*p == '+' || *p == '-') {
            const bool negativeY = (*p++ == '-');
            if (!ReadInteger(p, &py)) return 0;
            if (negativeY) {
                if (py == INT_MIN) return 0;
                py = -py;
                mask |= 0x20;
            }
            mask |= 2;
        }
    }
    if (*p) return 0;
    if (mask & 4) *width = w;
    if (mask & 8) *height = h;
    if (mask & 1) *x = px;
    if (mask & 2) *y = py;
    return mask;
}

void ApplyGeometry(const char* text, int screenWidth, int screenHeight)
{
    LayerState& layer = Layer();
    int x = 0, y = 0, width = 0, height = 0;
    const int mask = ParseGeometry(text, &x, &y, &width, &height);
    if ((mask & 4) && width > 0) layer.initialWidth = width;
    if ((mask & 8) && height > 0) layer.initialHeight = height;
    glutInitWindowSize(layer.initialWidth, layer.initialHeight);
    if (mask & 1) {
        long long resolved = x;
        if (mask & 0x10) resolved = static_cast<long long>(screenWidth) + x - layer.placementWidth;
        if (resolved >= 0 && resolved <= INT_MAX) layer.initialX = static_cast<int>(resolved);
    }
    if (mask & 2) {
        long long resolved = y;
        if (mask & 0x20) resolved = static_cast<long long>(screenHeight) + y - layer.placementHeight;
        if (resolved >= 0 && resolved <= INT_MAX) layer.initialY = static_cast<int>(resolved);
    }
    glutInitWindowPosition(layer.initialX, layer.initialY);
}

}  // namespace glwin
