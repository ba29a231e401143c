#include "Diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "LayerState.h"

namespace glwin {

namespace {

void Report(const char* prefix, const char* format, va_list args)
{
    const char* name = Layer().programName ? Layer().programName : "(unamed)";
    std::fprintf(stderr, prefix, name);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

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
    Report("GLUT: Fatal Error in %s: ", format, args);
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
