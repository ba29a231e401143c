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
    // The same reports counted per distinct value of each grouped column, by the database.
    virtual ReportTally Tally(const std::string& from, const std::string& to) = 0;

    // The maker's settings, from the web server's environment for the program: a PostgreSQL
    // connection string, or else an SQLite file. Throws Failure when neither is set.
    static std::unique_ptr<ReportStore> OpenConfigured();

protected:
    // Each grouped column with its place in a tally, for the stores' queries (fixed names only).
    static const std::vector<std::pair<const char*, ValueCounts ReportTally::*>>& TalliedColumns();
};
