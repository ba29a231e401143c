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
// The exports in pieces, so that rows go out as the database gives them: the head, one piece per
// row, the tail.
std::string CsvHead();
std::string CsvRow(const Report& row);
std::string JsonHead(const DateRange& range);
std::string JsonRow(const Report& row, bool first);
std::string JsonTail();
// A table of the page shows this many entries, the rest in one line, as its chart does.
constexpr size_t TableEntries = 12;
}
