#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

// The experience-report address: the site, the report script and a query carrying the six
// summary lines (operating system, processor type, speed, count, renderer, memory), encoded so that
// the browser and the server pass every value on whole (ReportAddressFormat). A missing line counts
// as empty.
wxString BuildReportAddress(const wxString& siteAddress, const wxArrayString& summary);

// Asks systemReport for the summary and builds the address from it.
using SystemReportFunction = std::function<void(int count, char** vector, wxArrayString& lines)>;
wxString ExperienceReportAddress(const wxString& siteAddress, const SystemReportFunction& systemReport);
