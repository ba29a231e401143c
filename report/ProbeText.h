#pragma once

#include <wx/string.h>

#include <cstddef>

// The probes' narrow texts in the toolkit's strings. They are in the platform's own narrow
// encoding: the ANSI code page of the system on Windows, UTF-8 elsewhere.
wxString ProbeText(const char* text, size_t length);
