/*
 * Renders a tally as an HTML page of charts and tables, and single reports as pieces of a CSV or
 * JSON export. Html builds a Summary from the tally and puts one section after another behind the
 * date form and the download links. The export functions keep no state between calls, so the
 * caller must send the head first, then the rows, and for JSON the tail. Texts are escaped for the
 * format they go into at the point where they are inserted.
 */
#include "SummaryPage.h"

#include "Html.h"
#include "Schema.h"
#include "Summary.h"
#include "SvgChart.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string_view>

namespace
{
// An empty range has a total of 0 and shows "0.0%" instead of dividing by zero; 1 of 8 gives
// "12.5%".
std::string Share(size_t count, size_t total)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", total ? 100.0 * static_cast<double>(count) / static_cast<double>(total) : 0.0);
    return text;
}

// limit: the entries listed before the rest is gathered into one line.
std::string Section(const std::string& id, const std::string& title, const std::string& chart,
                    const std::string& heading, const Summary::Counts& counts, size_t total, size_t limit)
{
    // The id and the chart go in as they are: the ids are literals from this file and the chart is
    // finished SVG, which escaping would turn into visible text.
    std::string html = "<section id=\"" + id + "\"><h2>" + HtmlEscaped(title) + "</h2>\n" + chart
        + "\n<table><tr><th>" + HtmlEscaped(heading) + "</th><th>Reports</th><th>Share</th></tr>\n";
    // Shares are taken of the total passed in, not of the sum of the listed rows.
    const auto line = [&](const std::string& label, size_t count) {
        html += "<tr><td>" + HtmlEscaped(label) + "</td><td class=\"n\">" + std::to_string(count)
            + "</td><td class=\"n\">" + Share(count, total) + "</td></tr>\n";
    };
    for (size_t i = 0; i < counts.size() && i < limit; ++i)
        line(counts[i].first, counts[i].second);
    if (counts.size() > limit)
    {
        // The rest is added up from the entries themselves: with 15 entries and a limit of 12,
        // those at index 12 to 14 make the line "(3 others)".
        size_t rest = 0;
        for (size_t i = limit; i < counts.size(); ++i)
            rest += counts[i].second;
        line("(" + std::to_string(counts.size() - limit) + " others)", rest);
    }
    return html + "</table></section>\n";
}

std::string SharesSection(const std::string& id, const std::string& title, const std::string& heading,
                          const Summary::Counts& counts, size_t total)
{
    return Section(id, title, SvgChart::Bars(title, counts, total, SummaryPage::TableEntries), heading, counts, total,
                   SummaryPage::TableEntries);
}

// Each field is quoted, so commas and line breaks inside a value do not split the row, and a quote
// inside is doubled. The value =1+2 comes out as "'=1+2", so an export can differ from the stored
// text by that leading quote.
std::string CsvField(const std::string& value)
{
    // A spreadsheet reads a cell that starts like this as a formula; the usual quote before it
    // keeps it text.
    std::string field = "\"";
    if (!value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos)
        field += '\'';
    for (char c : value)
        field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
}
}

namespace SummaryPage
{
std::string Html(const ReportTally& tally, const DateRange& range, const std::string& scriptPath)
{
    const Summary summary(tally);
    // Serves as the form's target and, with ".csv" or ".json" added, as the download address, so
    // the endings must match the paths that Route accepts.
    const std::string base = HtmlEscaped(scriptPath);
    const std::string query = HtmlEscaped(range.Query());
    // An open end of the range is put in words: with only the last day given, the line reads "from
    // the first to" that day.
    std::string body = "<form method=\"get\" action=\"" + base
        + "\"><label>From <input type=\"date\" name=\"from\" value=\"" + HtmlEscaped(range.from)
        + "\"></label> <label>to <input type=\"date\" name=\"to\" value=\"" + HtmlEscaped(range.to)
        + "\"></label> <button type=\"submit\">Show</button></form>\n<p id=\"total\">"
        + std::to_string(summary.total) + " reports"
        + (range.from.empty() && range.to.empty() ? std::string(" in all")
                                                  : " from " + HtmlEscaped(range.from.empty() ? "the first" : range.from)
                                                        + " to " + HtmlEscaped(range.to.empty() ? "the last" : range.to))
        + ". Download the reports as <a href=\"" + base + ".csv?" + query + "\">CSV</a> or <a href=\"" + base
        + ".json?" + query + "\">JSON</a>.</p>\n";
    // Every day is listed: a year of reports is a few hundred lines, whatever their number.
    body += Section("days", "Reports per day", SvgChart::Columns("Reports per day", summary.perDay), "Day",
                    summary.perDay, summary.total, summary.perDay.size());
    body += SharesSection("versions", "Product versions", "Version", summary.perVersion, summary.total);
    body += SharesSection("systems", "Operating systems", "System", summary.systems, summary.total);
    body += SharesSection("vendors", "Processor vendors", "Vendor", summary.cpuVendors, summary.total);
    body += SharesSection("processors", "Processor types", "Processor", summary.cpuTypes, summary.total);
    body += SharesSection("counts", "Number of processors", "Processors", summary.cpuCounts, summary.total);
    body += SharesSection("memory", "Memory", "Memory", summary.memoryBands, summary.total);
    body += SharesSection("renderers", "OpenGL renderers", "Family", summary.rendererFamilies, summary.total);
    return HtmlPage("Experience reports", body);
}

// CsvRow writes its fields in a fixed order, so the column names have to stand in that same order.
std::string CsvHead()
{
    return std::string(Schema::Columns) + "\r\n";
}

std::string CsvRow(const Report& row)
{
    return CsvField(row.day) + "," + CsvField(row.version) + "," + CsvField(row.os) + "," + CsvField(row.cpu) + ","
        + CsvField(row.cpuspeed) + "," + CsvField(row.ncpu) + "," + CsvField(row.glrenderer) + ","
        + CsvField(row.mem) + "\r\n";
}

namespace
{
// Writes compact JSON on one line and leaves UTF-8 unescaped. Invalid UTF-8 is replaced; the
// library's default is to throw, which would cut an export short in the middle.
std::string JsonText(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}

// Leaves the object and its array open for JsonTail to close.
std::string JsonHead(const DateRange& range)
{
    return "{\"from\": " + JsonText(range.from) + ", \"to\": " + JsonText(range.to) + ", \"reports\": [";
}

// The separator goes before a row, because when a row is written it is not known whether another
// follows. Exactly the first row must pass first as true. The library's default object sorts its
// keys, so "cpu" comes out ahead of "day".
std::string JsonRow(const Report& row, bool first)
{
    return (first ? "\n " : ",\n ")
        + JsonText({{"day", row.day},
                    {"version", row.version},
                    {"os", row.os},
                    {"cpu", row.cpu},
                    {"cpuspeed", row.cpuspeed},
                    {"ncpu", row.ncpu},
                    {"glrenderer", row.glrenderer},
                    {"mem", row.mem}});
}

// After a head without rows this still closes a valid, empty array.
std::string JsonTail()
{
    return "\n]}\n";
}
}
