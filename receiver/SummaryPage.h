#pragma once

#include "DateRange.h"
#include "Report.h"

#include <string>
#include <vector>

// The maker's summary of the stored reports: a page of charts and tables, and the rows themselves
// as CSV and as JSON.
namespace SummaryPage
{
// scriptPath: the summary's own address path, for the range form and the download links.
std::string Html(const ReportTally& tally, const DateRange& range, const std::string& scriptPath);
std::string Csv(const std::vector<Report>& rows);
std::string Json(const std::vector<Report>& rows, const DateRange& range);
}
