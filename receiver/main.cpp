// lmw_report.cgi: the maker's receiver of experience reports, run by the web server as a CGI program.
//   /cgi-bin/lmw_report.cgi?REPORT         stores one report and thanks the user
//   /cgi-bin/lmw_report.cgi/summary        the maker's summary (needs the web server's login)
//   /cgi-bin/lmw_report.cgi/summary.csv    the rows as CSV;  .../summary.json  as JSON
// Nothing about the sender (address, cookies, user agent, time of day) is read, stored or logged.
#include "CgiResponse.h"
#include "DateRange.h"
#include "ReceiverPages.h"
#include "ReportQuery.h"
#include "ReportStore.h"
#include "SummaryPage.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace
{
const char htmlType[] = "text/html; charset=utf-8";

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &utc);
    return day;
}

std::string RequestError(const std::string& method)
{
    if (method != "GET")
    {
        std::string shown;
        for (char c : method.substr(0, 16))
            shown += (c >= 'A' && c <= 'Z') ? c : '?';
        return "A report is sent in the address with GET; this request used " + shown + ".";
    }
    const std::string length = Environment("CONTENT_LENGTH");
    if (!length.empty() && length != "0")
        return "A report is sent in the address; this request carried a body.";
    return {};
}

int Receive(const std::string& method)
{
    std::string error = RequestError(method);
    ReportQuery::Result parsed;
    if (error.empty())
    {
        parsed = ReportQuery::Parse(Environment("QUERY_STRING"));
        error = parsed.error;
    }
    if (!error.empty())
        return WriteCgiResponse(400, htmlType, ReceiverPages::Refused(error)) ? 0 : 1;
    parsed.report.day = Today();
    ReportStore::OpenConfigured()->Add(parsed.report);
    return WriteCgiResponse(200, htmlType, ReceiverPages::ThankYou(parsed.report)) ? 0 : 1;
}

int Summarise(const std::string& method, const std::string& form)
{
    // The web server asks for the maker's password; without its word that it did, nothing is shown.
    if (Environment("REMOTE_USER").empty())
        return WriteCgiResponse(403, htmlType,
                                ReceiverPages::Refused("The summary is for the maker only, and this web server "
                                                       "has not asked who you are."))
            ? 0
            : 1;
    if (method != "GET" && method != "HEAD")
        return WriteCgiResponse(400, htmlType, ReceiverPages::Refused("The summary is read with GET.")) ? 0 : 1;
    const DateRange range = DateRange::Parse(Environment("QUERY_STRING"));
    if (!range.error.empty())
        return WriteCgiResponse(400, htmlType, ReceiverPages::Refused(range.error)) ? 0 : 1;
    const std::unique_ptr<ReportStore> store = ReportStore::OpenConfigured();
    if (form.empty())
        return WriteCgiResponse(200, htmlType,
                                SummaryPage::Html(store->Tally(range.from, range.to), range,
                                                  Environment("SCRIPT_NAME") + "/summary"))
            ? 0
            : 1;
    const std::vector<Report> rows = store->Rows(range.from, range.to);
    if (form == ".csv")
        return WriteCgiResponse(200, "text/csv; charset=utf-8", SummaryPage::Csv(rows),
                                "Content-Disposition: attachment; filename=\"reports.csv\"\r\n")
            ? 0
            : 1;
    return WriteCgiResponse(200, "application/json", SummaryPage::Json(rows, range),
                            "Content-Disposition: attachment; filename=\"reports.json\"\r\n")
        ? 0
        : 1;
}
}

int main()
{
    const std::string method = Environment("REQUEST_METHOD");
    if (method.empty())
    {
        std::fputs("lmw_report.cgi: a CGI program, run by a web server (see the README)\n", stderr);
        return 2;
    }
    const std::string path = Environment("PATH_INFO");
    try
    {
        if (path.empty() || path == "/")
            return Receive(method);
        for (const char* form : {"", ".csv", ".json"})
            if (path == std::string("/summary") + form)
                return Summarise(method, form);
        return WriteCgiResponse(404, htmlType, ReceiverPages::Refused("There is no such page.")) ? 0 : 1;
    }
    catch (const std::exception& failure)
    {
        // The web server's error log gets the database's complaint; the user only hears that it failed.
        std::fprintf(stderr, "lmw_report.cgi: %s\n", failure.what());
        WriteCgiResponse(500, htmlType, ReceiverPages::Unavailable());
        return 1;
    }
}
