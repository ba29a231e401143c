/*
 * Holds the column list and the upgrade statements that the stores share. The statements must run
 * in the order given, and the stores run them in one transaction, so a failure leaves the old
 * version in place.
 */
#include "Schema.h"

namespace Schema
{
// The stores bind and read values by position, so a changed order here must be matched there.
const char Columns[] = "day,version,os,cpu,cpuspeed,ncpu,glrenderer,mem";

std::vector<std::string> Upgrade(int from, const std::string& idColumn)
{
    std::vector<std::string> statements;
    if (from < 1)
    {
        statements.push_back("CREATE TABLE schema_version (version INTEGER NOT NULL)");
        statements.push_back("CREATE TABLE reports (id " + idColumn
                             + ", day TEXT NOT NULL, version TEXT NOT NULL, os TEXT NOT NULL, cpu TEXT NOT NULL,"
                               " cpuspeed TEXT NOT NULL, ncpu TEXT NOT NULL, glrenderer TEXT NOT NULL,"
                               " mem TEXT NOT NULL)");
        statements.push_back("CREATE INDEX reports_day ON reports (day)");
        // Gives the UPDATE below a row to change: from version 0 the list has five statements and
        // ends with the stored version at 1.
        statements.push_back("INSERT INTO schema_version (version) VALUES (0)");
    }
    // Later versions add their steps here, each from the one before.
    statements.push_back("UPDATE schema_version SET version = " + std::to_string(Version));
    return statements;
}
}
