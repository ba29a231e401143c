// Diagnostics of the layer, written to the standard error stream.
#ifndef GLWIN_DIAGNOSTICS_H
#define GLWIN_DIAGNOSTICS_H

#include <cstddef>

namespace glwin {

void ReportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void ReportFatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void ReportUsageError(const char* format, ...) __attribute__((format(printf, 1, 2)));

[[noreturn]] void ReportOutOfMemory();

// The line of the last fatal error, without its line end; empty before the first.
const char* LastFatalError();

// calloc/realloc that end the program with the out-of-memory error instead of returning null.
void* LayerAllocate(std::size_t size);
void* LayerReallocate(void* block, std::size_t size);

}  // namespace glwin

#endif
