#pragma once

#include <wx/string.h>

// Hands a document path or a web address to the desktop's default application and waits until the
// opener has returned. The target is passed as one argument, never through a shell. Returns the
// opener's exit status, or -1 when the opener could not be run.
int OpenWithDesktop(const wxString& target);
