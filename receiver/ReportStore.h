#pragma once

#include "Report.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Where the reports are kept. Each store creates or upgrades its schema when opened; every write is
// one transaction, so a report is stored whole or not at all.
class ReportStore
{
public:
    // A failure of the database; its text is for the web server's error log.
    struct Failure : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    virtual ~ReportStore() = default;
    // False when a connection kept between requests no longer reaches the configured database (the
    // file was replaced or removed, the server closed the connection).
    virtual bool Current() const = 0;
    virtual void Add(const Report& report) = 0;
    // Each report whose day lies in [from, to] (an empty bound is open), one at a time in the order
    // they arrived, until visit returns false: any number of reports in little memory.
    using RowVisitor = std::function<bool(const Report&)>;
    virtual void EachRow(const std::string& from, const std::string& to, const RowVisitor& visit) = 0;
    // Each distinct value of a column the summary sorts by its own rules, with its count.
    using ValueVisitor = std::function<void(const std::string& column, const std::string& value, size_t count)>;
    // The summary's figures for the same reports, from one snapshot: the grouped tables cut to their
    // first `limit` groups (largest first, equal counts by name; processor counts by number), an empty
    // value counted as `unknown`; visit gets each distinct value of the FoldedColumns, one at a time.
    virtual ReportTally Tally(const std::string& from, const std::string& to, size_t limit,
                              const std::string& unknown, const ValueVisitor& visit) = 0;
    static constexpr const char* FoldedColumns[] = {"cpu", "glrenderer", "mem"};

    // The maker's settings, from the web server's environment for the program: a PostgreSQL
    // connection string, or else an SQLite file. Throws Failure when neither is set.
    static std::unique_ptr<ReportStore> OpenConfigured();
};
