#pragma once

#include <wx/arrstr.h>

// Appends the report lines that the option letters in vector ask for to lines.
// Shared by the launcher and the command-line report tool.
void RunSystemReport(int count, char** vector, wxArrayString& lines);
