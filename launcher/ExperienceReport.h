#pragma once

#include <wx/string.h>

// Opens the experience-report address in the web browser; runs while the main window is hidden. The
// address starts with the given site (scheme and host), or with the built-in one.
void OpenExperienceReport();
void OpenExperienceReport(const wxString& siteAddress);
