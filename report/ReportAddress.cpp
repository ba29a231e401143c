#include "ReportAddress.h"

namespace
{
wxString SummaryLine(const wxArrayString& summary, size_t index)
{
    return index < summary.GetCount() ? summary[index] : wxString();
}
}

wxString BuildReportAddress(const wxString& siteAddress, const wxArrayString& summary)
{
    // The site goes in by concatenation so that a "%" in it is never read as a format.
    wxString address = siteAddress + "/cgi-bin/lmw_report.cgi" + "?"
        + wxString::Format("product=StarglassMarsDemo-1.4.3&os=%s&cpu=%s&cpuspeed=%s&ncpu=%s&glrenderer=%s&mem=%s",
                           SummaryLine(summary, 0), SummaryLine(summary, 1), SummaryLine(summary, 2),
                           SummaryLine(summary, 3), SummaryLine(summary, 4), SummaryLine(summary, 5));
    // Spaces first: "%20" holds no "&", and "%26amp;" holds no space, so neither step sees
    // the other's output.
    address.Replace(" ", "%20");
    address.Replace("&", "%26amp;");
    // Quote and operator characters of a command interpreter, percent-encoded.
    address.Replace("|", "%7C");
    address.Replace("<", "%3C");
    address.Replace(">", "%3E");
    address.Replace("^", "%5E");
    address.Replace("\"", "%22");
    return address;
}

wxString ExperienceReportAddress(const wxString& siteAddress, const SystemReportFunction& systemReport)
{
    char summaryOption[] = "-R";
    char* vector[] = {summaryOption};
    wxArrayString summary;
    systemReport(1, vector, summary);
    return BuildReportAddress(siteAddress, summary);
}
