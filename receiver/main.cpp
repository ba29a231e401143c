// lmw_report.cgi: the maker's receiver of experience reports, run by the web server as a CGI program,
// or kept running as a FastCGI program, which keeps its database connection between reports.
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

#include <fcgiapp.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace
{
const char htmlType[] = "text/html; charset=utf-8";
// What an export gathers before it writes.
constexpr size_t streamPieceBytes = 64 * 1024;

// One request as the web server hands it over: the CGI environment and standard streams, or a FastCGI
// request's parameters and streams.
class Request
{
public:
    virtual ~Request() = default;
    virtual std::string Param(const char* name) const = 0;
    // False when the answer could not be written.
    bool Write(const std::string& data)
    {
        m_started = true;
        return WriteOut(data);
    }
    // Whether part of the answer has gone out (an export is written while it is read).
    bool Started() const { return m_started; }
    virtual void LogError(const std::string& line) = 0;

private:
    virtual bool WriteOut(const std::string& data) = 0;
    bool m_started = false;
};

class CgiRequest : public Request
{
public:
    std::string Param(const char* name) const override
    {
        const char* value = std::getenv(name);
        return value ? value : "";
    }
    bool WriteOut(const std::string& data) override
    {
        return std::fwrite(data.data(), 1, data.size(), stdout) == data.size() && std::fflush(stdout) == 0;
    }
    void LogError(const std::string& line) override { std::fprintf(stderr, "%s\n", line.c_str()); }
};

class FastCgiRequest : public Request
{
public:
    explicit FastCgiRequest(FCGX_Request& request) : m_request(request) {}
    std::string Param(const char* name) const override
    {
        const char* value = FCGX_GetParam(name, m_request.envp);
        return value ? value : "";
    }
    bool WriteOut(const std::string& data) override
    {
        return FCGX_PutStr(data.data(), static_cast<int>(data.size()), m_request.out) == static_cast<int>(data.size());
    }
    void LogError(const std::string& line) override
    {
        const std::string text = line + "\n";
        FCGX_PutStr(text.data(), static_cast<int>(text.size()), m_request.err);
    }

private:
    FCGX_Request& m_request;
};

// The database, opened at the first request that needs it and kept while it works.
class StoreHolder
{
public:
    ReportStore& Get()
    {
        if (m_store && !m_fresh && !m_store->Current())
            m_store.reset();
        if (!m_store)
        {
            m_store = ReportStore::OpenConfigured();
            m_fresh = true;
        }
        return *m_store;
    }
    // Whether the connection in use was opened before the current request.
    bool Kept() const { return m_store && !m_fresh; }
    void StartRequest() { m_fresh = false; }
    // After a failure the connection may be broken: the next use opens it again.
    void Drop() { m_store.reset(); }

private:
    std::unique_ptr<ReportStore> m_store;
    bool m_fresh = false;
};

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &utc);
    return day;
}

std::string RequestError(const Request& request, const std::string& method)
{
    if (method != "GET")
    {
        std::string shown;
        for (char c : method.substr(0, 16))
            shown += (c >= 'A' && c <= 'Z') ? c : '?';
        return "A report is sent in the address with GET; this request used " + shown + ".";
    }
    const std::string length = request.Param("CONTENT_LENGTH");
    if (!length.empty() && length != "0")
        return "A report is sent in the address; this request carried a body.";
    return {};
}

bool Receive(Request& request, StoreHolder& store, const std::string& method)
{
    std::string error = RequestError(request, method);
    ReportQuery::Result parsed;
    if (error.empty())
    {
        parsed = ReportQuery::Parse(request.Param("QUERY_STRING"));
        error = parsed.error;
    }
    if (!error.empty())
        return request.Write(CgiResponse(400, htmlType, ReceiverPages::Refused(error)));
    parsed.report.day = Today();
    store.Get().Add(parsed.report);
    return request.Write(CgiResponse(200, htmlType, ReceiverPages::ThankYou(parsed.report)));
}

bool Summarise(Request& request, StoreHolder& store, const std::string& method, const std::string& form)
{
    // The web server asks for the maker's password; without its word that it did, nothing is shown.
    if (request.Param("REMOTE_USER").empty())
        return request.Write(CgiResponse(403, htmlType,
                                         ReceiverPages::SummaryRefused("The summary is for the maker only, and this "
                                                                       "web server has not asked who you are.")));
    if (method != "GET" && method != "HEAD")
        return request.Write(CgiResponse(400, htmlType, ReceiverPages::SummaryRefused("The summary is read with GET.")));
    const DateRange range = DateRange::Parse(request.Param("QUERY_STRING"));
    if (!range.error.empty())
        return request.Write(CgiResponse(400, htmlType, ReceiverPages::SummaryRefused(range.error)));
    if (form.empty())
        return request.Write(CgiResponse(200, htmlType,
                                         SummaryPage::Html(store.Get().Tally(range.from, range.to), range,
                                                           request.Param("SCRIPT_NAME") + "/summary")));
    // The rows go out as they are read, a piece at a time: the memory stays flat at any number of reports.
    ReportStore& reports = store.Get();
    const bool csv = form == ".csv";
    std::string piece = CgiResponse(200, csv ? "text/csv; charset=utf-8" : "application/json",
                                    csv ? SummaryPage::CsvHead() : SummaryPage::JsonHead(range),
                                    std::string("Content-Disposition: attachment; filename=\"reports")
                                        + form + "\"\r\n");
    bool first = true;
    bool written = true;
    reports.EachRow(range.from, range.to, [&](const Report& row) {
        piece += csv ? SummaryPage::CsvRow(row) : SummaryPage::JsonRow(row, first);
        first = false;
        if (piece.size() >= streamPieceBytes)
        {
            written = request.Write(piece);
            piece.clear();
        }
        return written;
    });
    return written && request.Write(piece + (csv ? "" : SummaryPage::JsonTail()));
}

bool Route(Request& request, StoreHolder& store)
{
    const std::string method = request.Param("REQUEST_METHOD");
    const std::string path = request.Param("PATH_INFO");
    if (path.empty() || path == "/")
        return Receive(request, store, method);
    for (const char* form : {"", ".csv", ".json"})
        if (path == std::string("/summary") + form)
            return Summarise(request, store, method, form);
    return request.Write(CgiResponse(404, htmlType, ReceiverPages::NotFound()));
}

// Answers one request; false when it failed (the database, or writing the answer).
bool Answer(Request& request, StoreHolder& store)
{
    store.StartRequest();
    try
    {
        try
        {
            return Route(request, store);
        }
        catch (const ReportStore::Failure& failure)
        {
            // A connection kept from earlier requests may have been closed by the database server
            // (a restart) or may point at a schema since replaced: once more on a new one. Nothing was
            // written to the answer yet, and a failed write stored nothing.
            if (!store.Kept() || request.Started())
                throw;
            request.LogError(std::string("lmw_report.cgi: ") + failure.what() + " (trying a new connection)");
            store.Drop();
            return Route(request, store);
        }
    }
    catch (const std::exception& failure)
    {
        // The web server's error log gets the database's complaint; the user only hears that it failed.
        request.LogError(std::string("lmw_report.cgi: ") + failure.what());
        store.Drop();
        // An export cut short: what was sent stays as it is, without its end.
        if (request.Started())
            return false;
        const bool summary = request.Param("PATH_INFO").rfind("/summary", 0) == 0;
        request.Write(CgiResponse(500, htmlType,
                                  summary ? ReceiverPages::SummaryUnavailable() : ReceiverPages::Unavailable()));
        return false;
    }
}
}

int main()
{
    StoreHolder store;
    if (FCGX_IsCGI())
    {
        if (!std::getenv("REQUEST_METHOD"))
        {
            std::fputs("lmw_report.cgi: a CGI or FastCGI program, run by a web server (see the README)\n", stderr);
            return 2;
        }
        CgiRequest request;
        return Answer(request, store) ? 0 : 1;
    }
    // Started by the web server with a listening socket as its standard input: one request after another.
    if (FCGX_Init() != 0)
        return 1;
    FCGX_Request fcgi;
    FCGX_InitRequest(&fcgi, 0, 0);
    while (FCGX_Accept_r(&fcgi) >= 0)
    {
        FastCgiRequest request(fcgi);
        Answer(request, store);
        FCGX_Finish_r(&fcgi);
    }
    return 0;
}
