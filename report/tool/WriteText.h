#pragma once

#include <wx/string.h>

// Writes text to the standard output; false when it cannot be written whole.
bool WriteText(const wxString& text);
