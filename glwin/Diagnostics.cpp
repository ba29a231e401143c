#include "Diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "LayerState.h"

namespace glwin {

namespace {

// The last fatal line, for a host that keeps running after it (see glwin_host.h).
char g_lastFatalError[512];

void Report(const char* prefix, const char* format, va_list args, char* copy = nullptr, std::size_t copySize = 0)
{
    const char* name = Layer().programName ? Layer().programName : "(unamed)";
    if (copy) {
        va_list again;
        va_copy(again, args);
        const int length = std::snprintf(copy, copySize, prefix, name);
        if (length >= 0 && static_cast<std::size_t>(length) < copySize)
            std::vsnprintf(copy + length, copySize - length, format, again);
        va_end(again);
    }
    std::fprintf(stderr, prefix, name);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

const char* LastFatalError()
{
    return g_lastFatalError;
}

void ReportWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Report("GLUT: Warning in %s: ", format, args);
    va_end(args);
}

void ReportFatalError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Report("GLUT: Fatal Error in %s: ", format, args, g_lastFatalError, sizeof g_lastFatalError);
    va_end(args);
    if (Layer().exitCallback) Layer().exitCallback(1);
    std::exit(1);
}

void ReportUsageError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Report("GLUT: Fatal API Usage in %s: ", format, args);
    va_end(args);
    std::abort();
}

void ReportOutOfMemory()
{
    ReportFatalError("out of memory.");
}

void* LayerAllocate(std::size_t size)
{
    void* block = std::calloc(1, size ? size : 1);
    if (!block) ReportOutOfMemory();
    return block;
}

void* LayerReallocate(void* block, std::size_t size)
{
    void* grown = std::realloc(block, size ? size : 1);
    if (!grown) ReportOutOfMemory();
    return grown;
}

}  // namespace glwin
