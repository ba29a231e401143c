// glutInit and the initial settings of new windows.
#include <cstdlib>
#include <cstring>

#include "Diagnostics.h"
#include "GlEntryPoints.h"
#include "InitArguments.h"
#include "LayerState.h"
#include "LayerWindows.h"

using namespace glwin;

namespace {

char* ProgramNameOf(char* path)
{
    char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

char* CopyText(const char* text)
{
    const std::size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(LayerAllocate(length));
    std::memcpy(copy, text, length);
    return copy;
}

}  // namespace

extern "C" {

void glutInit(int* argcp, char** argv)
{
    LayerState& layer = Layer();
    if (layer.connectionOpen) {
        ReportWarning("glutInit being called a second time.");
        return;
    }
    // Callers must pass at least the program name; without it there is simply no name.
    const int count = (argcp && argv && *argcp >= 1 && argv[0]) ? *argcp : 0;
    if (count > 0) layer.programName = ProgramNameOf(argv[0]);

    layer.argumentCopy = static_cast<char**>(LayerAllocate(sizeof(char*) * (static_cast<std::size_t>(count) + 1)));
    for (int i = 0; i < count; ++i) layer.argumentCopy[i] = CopyText(argv[i]);
    layer.argumentCount = count;
    if (count > 0) layer.programName = ProgramNameOf(layer.argumentCopy[0]);

    InitArguments args = ParseInitArguments(count, layer.argumentCopy, argcp, argv);
    for (const char* warning : args.warnings) ReportWarning("%s", warning);
    if (args.fatal) ReportFatalError("%s", args.fatal);
    layer.iconicStart = layer.iconicStart || args.iconic;
    layer.glDebug = layer.glDebug || args.glDebug;
    layer.forceDirect = args.forceDirect;
    layer.tryDirect = args.tryDirect;

    OpenDisplayConnection(args.displayName);
    if (args.geometry) ApplyGeometry(args.geometry, layer.screenWidth, layer.screenHeight);
}

void __glutInitWithExit(int* argcp, char** argv, GlutExitFunc exitfunc)
{
    Layer().exitCallback = exitfunc;
    glutInit(argcp, argv);
}

void glutInitDisplayMode(unsigned int mode)
{
    Layer().displayMode = mode;
}

void glutInitWindowPosition(int x, int y)
{
    LayerState& layer = Layer();
    layer.initialX = x;
    layer.initialY = y;
    if (x >= 0 && y >= 0) {
        layer.placementX = x;
        layer.placementY = y;
    }
}

void glutInitWindowSize(int width, int height)
{
    LayerState& layer = Layer();
    layer.initialWidth = width;
    layer.initialHeight = height;
    if (width > 0 && height > 0) {
        layer.placementWidth = width;
        layer.placementHeight = height;
    }
}

void glutReportErrors(void)
{
    // No GL library yet: nothing has run that could have failed.
    if (!Gl()) return;
    GLenum error;
    while ((error = Gl()->GetError()) != GL_NO_ERROR) ReportWarning("GL error: %d", static_cast<int>(error));
}

}  // extern "C"
