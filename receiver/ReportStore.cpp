#include "ReportStore.h"

#include "PostgresStore.h"
#include "SqliteStore.h"

#include <cstdlib>

std::unique_ptr<ReportStore> ReportStore::OpenConfigured()
{
    const char* postgres = std::getenv("LMW_REPORT_POSTGRES");
    if (postgres && *postgres)
        return std::make_unique<PostgresStore>(postgres);
    const char* file = std::getenv("LMW_REPORT_DATABASE");
    if (file && *file)
        return std::make_unique<SqliteStore>(file);
    throw Failure("no database is set: LMW_REPORT_DATABASE (an SQLite file) or LMW_REPORT_POSTGRES "
                  "(a PostgreSQL connection string)");
}

const std::vector<std::pair<const char*, ValueCounts ReportTally::*>>& ReportStore::TalliedColumns()
{
    static const std::vector<std::pair<const char*, ValueCounts ReportTally::*>> columns = {
        {"day", &ReportTally::day},   {"version", &ReportTally::version},       {"os", &ReportTally::os},
        {"cpu", &ReportTally::cpu},   {"ncpu", &ReportTally::ncpu},             {"glrenderer", &ReportTally::glrenderer},
        {"mem", &ReportTally::mem}};
    return columns;
}
