#pragma once

#include <wx/gdicmn.h>

// The size the system gives a new top-level window that asks for none: the read-me and configuration
// windows keep it.
wxSize DefaultFrameSize();
