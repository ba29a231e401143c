#include "ExperienceReport.h"

#include "DesktopOpener.h"
#include "MainApp.h"
#include "ReportAddress.h"
#include "SiteAddress.h"

void OpenExperienceReport()
{
    const wxString address = ExperienceReportAddress(
        wxString::FromUTF8(SiteAddress),
        [](int count, char** vector, wxArrayString& lines) { wxGetApp().SystemReport(count, vector, lines); });
    // The opener gets the address as one argument; no shell sees it.
    OpenWithDesktop(address);
}
