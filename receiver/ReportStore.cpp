/*
 * Picks the database from the environment at each call and opens it; a Failure from the chosen
 * store's constructor passes on to the caller.
 */
#include "ReportStore.h"

#include "PostgresStore.h"
#include "SqliteStore.h"

#include <cstdlib>

std::unique_ptr<ReportStore> ReportStore::OpenConfigured()
{
    const char* postgres = std::getenv("LMW_REPORT_POSTGRES");
    // PostgreSQL wins when both variables are set, and an empty variable counts as unset.
    if (postgres && *postgres)
        return std::make_unique<PostgresStore>(postgres);
    const char* file = std::getenv("LMW_REPORT_DATABASE");
    if (file && *file)
        return std::make_unique<SqliteStore>(file);
    throw Failure("no database is set: LMW_REPORT_DATABASE (an SQLite file) or LMW_REPORT_POSTGRES "
                  "(a PostgreSQL connection string)");
}
