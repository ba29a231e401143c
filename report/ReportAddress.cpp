#include "ReportAddress.h"

#include "ReportAddressFormat.h"

#include <array>
#include <string>

namespace
{
wxString SummaryLine(const wxArrayString& summary, size_t index)
{
    return index < summary.GetCount() ? summary[index] : wxString();
}
}

wxString BuildReportAddress(const wxString& siteAddress, const wxArrayString& summary)
{
    std::array<std::string, ReportAddressFormat::FieldCount - 1> values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = SummaryLine(summary, i).utf8_string();
    return wxString::FromUTF8(ReportAddressFormat::Build(siteAddress.utf8_string(), values));
}

wxString ExperienceReportAddress(const wxString& siteAddress, const SystemReportFunction& systemReport)
{
    char summaryOption[] = "-R";
    char* vector[] = {summaryOption};
    wxArrayString summary;
    systemReport(1, vector, summary);
    return BuildReportAddress(siteAddress, summary);
}
