#include "ExperienceReport.h"

#include "DesktopOpener.h"
#include "MainApp.h"
#include "ReportAddress.h"
#include "SiteAddress.h"

void OpenExperienceReport()
{
    OpenExperienceReport(wxString::FromUTF8(SiteAddress));
}

void OpenExperienceReport(const wxString& siteAddress)
{
    // The report's path follows the site's own: a slash that ends the site is not doubled.
    wxString site = siteAddress;
    while (site.EndsWith("/"))
        site.RemoveLast();
    const wxString address = ExperienceReportAddress(
        site,
        [](int count, char** vector, wxArrayString& lines) { wxGetApp().SystemReport(count, vector, lines); });
    // The opener gets the address as one argument; no shell sees it.
    OpenWithDesktop(address);
}
