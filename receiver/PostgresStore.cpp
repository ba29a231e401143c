#include "PostgresStore.h"

#include "Schema.h"

#include <libpq-fe.h>

#include <memory>

namespace
{
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Serialises the first creation of the schema by several processes at once.
constexpr const char* schemaLockKey = "7652411301";

Result Run(PGconn* connection, const std::string& sql, const std::vector<const char*>& parameters = {})
{
    return Result(PQexecParams(connection, sql.c_str(), static_cast<int>(parameters.size()), nullptr,
                               parameters.data(), nullptr, nullptr, 0),
                  &PQclear);
}

bool Succeeded(const Result& result)
{
    const ExecStatusType status = PQresultStatus(result.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}
}

PostgresStore::PostgresStore(const std::string& connection)
{
    m_connection = PQconnectdb(connection.c_str());
    if (!m_connection || PQstatus(m_connection) != CONNECTION_OK)
        throw Failure(std::string("PostgreSQL: cannot connect: ")
                      + (m_connection ? PQerrorMessage(m_connection) : "out of memory"));
    EnsureSchema();
}

PostgresStore::~PostgresStore()
{
    PQfinish(m_connection);
}

void PostgresStore::Execute(const std::string& sql)
{
    if (!Succeeded(Run(m_connection, sql)))
        throw Failure("PostgreSQL: " + sql + ": " + PQerrorMessage(m_connection));
}

int PostgresStore::StoredVersion()
{
    const Result exists = Run(m_connection, "SELECT to_regclass('schema_version') IS NOT NULL");
    if (!Succeeded(exists) || PQntuples(exists.get()) != 1)
        throw Failure(std::string("PostgreSQL: reading the schema: ") + PQerrorMessage(m_connection));
    if (std::string(PQgetvalue(exists.get(), 0, 0)) != "t")
        return 0;
    const Result version = Run(m_connection, "SELECT version FROM schema_version");
    if (!Succeeded(version) || PQntuples(version.get()) != 1)
        throw Failure(std::string("PostgreSQL: reading the schema version: ") + PQerrorMessage(m_connection));
    return std::stoi(PQgetvalue(version.get(), 0, 0));
}

void PostgresStore::EnsureSchema()
{
    int version = StoredVersion();
    if (version == Schema::Version)
        return;
    Execute("BEGIN");
    try
    {
        Execute(std::string("SELECT pg_advisory_xact_lock(") + schemaLockKey + ")");
        version = StoredVersion();
        if (version > Schema::Version)
            throw Failure("PostgreSQL: the database has schema version " + std::to_string(version)
                          + ", newer than this receiver's " + std::to_string(Schema::Version));
        if (version < Schema::Version)
            for (const std::string& statement :
                 Schema::Upgrade(version, "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"))
                Execute(statement);
        Execute("COMMIT");
    }
    catch (...)
    {
        Run(m_connection, "ROLLBACK");
        throw;
    }
}

void PostgresStore::Add(const Report& report)
{
    // One statement: PostgreSQL runs it as a transaction of its own.
    const Result result = Run(m_connection,
                              std::string("INSERT INTO reports (") + Schema::Columns
                                  + ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
                              {report.day.c_str(), report.version.c_str(), report.os.c_str(), report.cpu.c_str(),
                               report.cpuspeed.c_str(), report.ncpu.c_str(), report.glrenderer.c_str(),
                               report.mem.c_str()});
    if (!Succeeded(result))
        throw Failure(std::string("PostgreSQL: storing a report: ") + PQerrorMessage(m_connection));
}

std::vector<Report> PostgresStore::Rows(const std::string& from, const std::string& to)
{
    const Result result = Run(m_connection,
                              std::string("SELECT ") + Schema::Columns
                                  + " FROM reports WHERE ($1 = '' OR day >= $1) AND ($2 = '' OR day <= $2) ORDER BY id",
                              {from.c_str(), to.c_str()});
    if (!Succeeded(result))
        throw Failure(std::string("PostgreSQL: reading the reports: ") + PQerrorMessage(m_connection));
    std::vector<Report> rows;
    const int count = PQntuples(result.get());
    rows.reserve(count);
    for (int row = 0; row < count; ++row)
    {
        const auto value = [&](int column) {
            return std::string(PQgetvalue(result.get(), row, column), PQgetlength(result.get(), row, column));
        };
        rows.push_back({value(0), value(1), value(2), value(3), value(4), value(5), value(6), value(7)});
    }
    return rows;
}

ReportTally PostgresStore::Tally(const std::string& from, const std::string& to)
{
    ReportTally tally;
    // One snapshot for every count.
    Execute("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try
    {
        for (const auto& [column, counts] : TalliedColumns())
        {
            const Result result = Run(m_connection,
                                      std::string("SELECT ") + column + ", count(*) FROM reports WHERE ($1 = '' OR day >= $1)"
                                          " AND ($2 = '' OR day <= $2) GROUP BY " + column,
                                      {from.c_str(), to.c_str()});
            if (!Succeeded(result))
                throw Failure(std::string("PostgreSQL: counting the reports: ") + PQerrorMessage(m_connection));
            for (int row = 0; row < PQntuples(result.get()); ++row)
                (tally.*counts).emplace_back(
                    std::string(PQgetvalue(result.get(), row, 0), PQgetlength(result.get(), row, 0)),
                    std::stoul(PQgetvalue(result.get(), row, 1)));
        }
        Execute("COMMIT");
    }
    catch (...)
    {
        Run(m_connection, "ROLLBACK");
        throw;
    }
    return tally;
}
