#include "SummaryPage.h"

#include "Html.h"
#include "Schema.h"
#include "Summary.h"
#include "SvgChart.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace
{
std::string Share(size_t count, size_t total)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", total ? 100.0 * static_cast<double>(count) / static_cast<double>(total) : 0.0);
    return text;
}

std::string Section(const std::string& id, const std::string& title, const std::string& chart,
                    const std::string& heading, const Summary::Counts& counts, size_t total)
{
    std::string html = "<section id=\"" + id + "\"><h2>" + HtmlEscaped(title) + "</h2>\n" + chart
        + "\n<table><tr><th>" + HtmlEscaped(heading) + "</th><th>Reports</th><th>Share</th></tr>\n";
    for (const auto& [label, count] : counts)
        html += "<tr><td>" + HtmlEscaped(label) + "</td><td class=\"n\">" + std::to_string(count)
            + "</td><td class=\"n\">" + Share(count, total) + "</td></tr>\n";
    return html + "</table></section>\n";
}

std::string SharesSection(const std::string& id, const std::string& title, const std::string& heading,
                          const Summary::Counts& counts, size_t total)
{
    return Section(id, title, SvgChart::Bars(title, counts, total), heading, counts, total);
}

std::string CsvField(const std::string& value)
{
    std::string field = "\"";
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
    const std::string base = HtmlEscaped(scriptPath);
    const std::string query = HtmlEscaped(range.Query());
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
    body += Section("days", "Reports per day", SvgChart::Columns("Reports per day", summary.perDay), "Day",
                    summary.perDay, summary.total);
    body += SharesSection("versions", "Product versions", "Version", summary.perVersion, summary.total);
    body += SharesSection("systems", "Operating systems", "System", summary.systems, summary.total);
    body += SharesSection("vendors", "Processor vendors", "Vendor", summary.cpuVendors, summary.total);
    body += SharesSection("processors", "Processor types", "Processor", summary.cpuTypes, summary.total);
    body += SharesSection("counts", "Number of processors", "Processors", summary.cpuCounts, summary.total);
    body += SharesSection("memory", "Memory", "Memory", summary.memoryBands, summary.total);
    body += SharesSection("renderers", "OpenGL renderers", "Family", summary.rendererFamilies, summary.total);
    return HtmlPage("Experience reports", body);
}

std::string Csv(const std::vector<Report>& rows)
{
    std::string csv = std::string(Schema::Columns) + "\r\n";
    for (const Report& row : rows)
        csv += CsvField(row.day) + "," + CsvField(row.version) + "," + CsvField(row.os) + "," + CsvField(row.cpu) + ","
            + CsvField(row.cpuspeed) + "," + CsvField(row.ncpu) + "," + CsvField(row.glrenderer) + ","
            + CsvField(row.mem) + "\r\n";
    return csv;
}

std::string Json(const std::vector<Report>& rows, const DateRange& range)
{
    // Row by row: one document of 100,000 rows would take hundreds of megabytes.
    const auto dump = [](const nlohmann::json& value) {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    std::string json = "{\"from\": " + dump(range.from) + ", \"to\": " + dump(range.to) + ", \"reports\": [";
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const Report& row = rows[i];
        json += (i ? ",\n " : "\n ")
            + dump({{"day", row.day},
                    {"version", row.version},
                    {"os", row.os},
                    {"cpu", row.cpu},
                    {"cpuspeed", row.cpuspeed},
                    {"ncpu", row.ncpu},
                    {"glrenderer", row.glrenderer},
                    {"mem", row.mem}});
    }
    return json + "\n]}\n";
}
}
