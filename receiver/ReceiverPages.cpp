/*
 * Turns a stored report or a reason for refusal into a whole HTML page. Each page function builds
 * an HTML body and hands it to HtmlPage with a plain title. Text from the caller goes through
 * HtmlEscaped first, directly or by way of Row, because HtmlPage adds the body unchanged. The
 * functions only return text; the HTTP status is the caller's to choose.
 */
#include "ReceiverPages.h"

#include "Html.h"

namespace
{
// Only value is escaped; label goes in as HTML, so it must be fixed text.
std::string Row(const char* label, const std::string& value)
{
    return std::string("<tr><th>") + label + "</th><td>" + HtmlEscaped(value) + "</td></tr>\n";
}
}

namespace ReceiverPages
{
std::string ThankYou(const Report& report)
{
    std::string body =
        "<p>Thank you for telling us how Starglass Mars ran. This is everything that was stored about your "
        "computer, with the day it arrived; nothing else was kept (not your address, not the time of day).</p>\n"
        "<table id=\"stored\">\n";
    // One row for each field of Report: a field added there needs a row here too, or the page no
    // longer shows everything that was stored.
    body += Row("Day", report.day);
    body += Row("Product version", report.version);
    body += Row("Operating system", report.os);
    body += Row("Processor", report.cpu);
    body += Row("Processor speed", report.cpuspeed);
    body += Row("Number of processors", report.ncpu);
    body += Row("OpenGL renderer", report.glrenderer);
    body += Row("Memory", report.mem);
    body += "</table>";
    return HtmlPage("Thank you", body);
}

std::string Refused(const std::string& reason)
{
    return HtmlPage("Report not stored",
                    "<p class=\"error\">" + HtmlEscaped(reason)
                        + "</p>\n<p>Nothing was stored. The disc's launcher sends "
                          "a complete report.</p>");
}

std::string Unavailable()
{
    return HtmlPage("Report not stored",
                    "<p class=\"error\">The report could not be stored just now.</p>\n"
                    "<p>Nothing was stored. Please try again later.</p>");
}

std::string SummaryRefused(const std::string& reason)
{
    return HtmlPage("Summary not shown", "<p class=\"error\">" + HtmlEscaped(reason) + "</p>");
}

std::string SummaryUnavailable()
{
    return HtmlPage("Summary not shown",
                    "<p class=\"error\">The reports could not be read just now.</p>\n<p>Please try again later.</p>");
}

std::string NotFound()
{
    return HtmlPage("Page not found", "<p class=\"error\">There is no such page.</p>");
}
}
