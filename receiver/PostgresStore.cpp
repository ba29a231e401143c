#include "PostgresStore.h"

#include "Schema.h"

#include <libpq-fe.h>

#include <dlfcn.h>

#include <functional>
#include <memory>

namespace
{
// libpq and the two dozen libraries it brings are loaded only when PostgreSQL is chosen: loading them
// tripled the time of a report to SQLite.
struct Libpq
{
    decltype(&PQconnectdb) connectdb;
    decltype(&PQstatus) status;
    decltype(&PQerrorMessage) errorMessage;
    decltype(&PQfinish) finish;
    decltype(&PQexecParams) execParams;
    decltype(&PQresultStatus) resultStatus;
    decltype(&PQclear) clear;
    decltype(&PQntuples) ntuples;
    decltype(&PQgetvalue) getvalue;
    decltype(&PQgetlength) getlength;
    decltype(&PQcmdTuples) cmdTuples;
    decltype(&PQsendQueryParams) sendQueryParams;
    decltype(&PQsetSingleRowMode) setSingleRowMode;
    decltype(&PQgetResult) getResult;

    static const Libpq& Get()
    {
        static const Libpq library = Load();
        return library;
    }

private:
    template <typename Function>
    static void Resolve(void* handle, Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(dlsym(handle, name));
        if (!function)
            throw ReportStore::Failure(std::string("PostgreSQL: libpq has no ") + name);
    }

    static Libpq Load()
    {
        void* handle = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw ReportStore::Failure(std::string("PostgreSQL: cannot load libpq: ") + dlerror());
        Libpq l{};
        Resolve(handle, l.connectdb, "PQconnectdb");
        Resolve(handle, l.status, "PQstatus");
        Resolve(handle, l.errorMessage, "PQerrorMessage");
        Resolve(handle, l.finish, "PQfinish");
        Resolve(handle, l.execParams, "PQexecParams");
        Resolve(handle, l.resultStatus, "PQresultStatus");
        Resolve(handle, l.clear, "PQclear");
        Resolve(handle, l.ntuples, "PQntuples");
        Resolve(handle, l.getvalue, "PQgetvalue");
        Resolve(handle, l.getlength, "PQgetlength");
        Resolve(handle, l.cmdTuples, "PQcmdTuples");
        Resolve(handle, l.sendQueryParams, "PQsendQueryParams");
        Resolve(handle, l.setSingleRowMode, "PQsetSingleRowMode");
        Resolve(handle, l.getResult, "PQgetResult");
        return l;
    }
};

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// Serialises the first creation of the schema by several processes at once.
constexpr const char* schemaLockKey = "7652411301";

Result Run(PGconn* connection, const std::string& sql, const std::vector<const char*>& parameters = {})
{
    return Result(Libpq::Get().execParams(connection, sql.c_str(), static_cast<int>(parameters.size()), nullptr,
                               parameters.data(), nullptr, nullptr, 0),
                  Libpq::Get().clear);
}

bool Succeeded(const Result& result)
{
    const ExecStatusType status = Libpq::Get().resultStatus(result.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string Value(const PGresult* row, int column)
{
    return std::string(Libpq::Get().getvalue(row, 0, column), Libpq::Get().getlength(row, 0, column));
}
}

PostgresStore::PostgresStore(const std::string& connection)
{
    m_connection = Libpq::Get().connectdb(connection.c_str());
    // The destructor does not run for a constructor that throws: a failed connection is closed here,
    // or a kept FastCGI process would hold one of the server's connections per failed request.
    try
    {
        if (!m_connection || Libpq::Get().status(m_connection) != CONNECTION_OK)
            throw Failure(std::string("PostgreSQL: cannot connect: ")
                          + (m_connection ? Libpq::Get().errorMessage(m_connection) : "out of memory"));
        EnsureSchema();
    }
    catch (...)
    {
        if (m_connection)
            Libpq::Get().finish(m_connection);
        m_connection = nullptr;
        throw;
    }
}

PostgresStore::~PostgresStore()
{
    if (m_connection)
        Libpq::Get().finish(m_connection);
}

bool PostgresStore::Current() const
{
    // A connection the server closed meanwhile is noticed by the next query, which the caller tries
    // once more on a new one.
    return Libpq::Get().status(m_connection) == CONNECTION_OK;
}

void PostgresStore::Execute(const std::string& sql)
{
    if (!Succeeded(Run(m_connection, sql)))
        throw Failure("PostgreSQL: " + sql + ": " + Libpq::Get().errorMessage(m_connection));
}

int PostgresStore::StoredVersion()
{
    // A query of the catalog, not to_regclass: that reads a cached catalog that may not yet show a
    // table another process has just created, after this one waited for the schema lock.
    const Result exists = Run(m_connection, "SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = "
                                            "current_schema() AND tablename = 'schema_version'");
    if (!Succeeded(exists) || Libpq::Get().ntuples(exists.get()) != 1)
        throw Failure(std::string("PostgreSQL: reading the schema: ") + Libpq::Get().errorMessage(m_connection));
    if (std::string(Libpq::Get().getvalue(exists.get(), 0, 0)) == "0")
        return 0;
    const Result version = Run(m_connection, "SELECT version FROM schema_version");
    if (!Succeeded(version) || Libpq::Get().ntuples(version.get()) != 1)
        throw Failure(std::string("PostgreSQL: reading the schema version: ") + Libpq::Get().errorMessage(m_connection));
    return std::stoi(Libpq::Get().getvalue(version.get(), 0, 0));
}

void PostgresStore::EnsureSchema()
{
    // The usual case in one cheap query; the catalog is read only when that does not find the table
    // or finds another version.
    const Result current = Run(m_connection, "SELECT version FROM schema_version");
    if (Succeeded(current) && Libpq::Get().ntuples(current.get()) == 1
        && std::string(Libpq::Get().getvalue(current.get(), 0, 0)) == std::to_string(Schema::Version))
        return;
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
    // One statement: PostgreSQL runs it as a transaction of its own. It stores only while the schema
    // is the one this program writes: a kept process may meet a database since upgraded.
    const Result result = Run(m_connection,
                              std::string("INSERT INTO reports (") + Schema::Columns
                                  + ") SELECT $1, $2, $3, $4, $5, $6, $7, $8 WHERE (SELECT version FROM schema_version) = "
                                  + std::to_string(Schema::Version),
                              {report.day.c_str(), report.version.c_str(), report.os.c_str(), report.cpu.c_str(),
                               report.cpuspeed.c_str(), report.ncpu.c_str(), report.glrenderer.c_str(),
                               report.mem.c_str()});
    if (!Succeeded(result))
        throw Failure(std::string("PostgreSQL: storing a report: ") + Libpq::Get().errorMessage(m_connection));
    if (std::string(Libpq::Get().cmdTuples(result.get())) != "1")
        throw Failure("PostgreSQL: storing a report: the database's schema version is no longer "
                      + std::to_string(Schema::Version));
}

void PostgresStore::Stream(const std::string& sql, const std::vector<const char*>& parameters, const char* what,
                           const std::function<bool(const PGresult*)>& visit)
{
    // Row by row from the server (libpq would otherwise hold the whole result); rows left over after
    // visit stops are read and dropped, which leaves the connection ready for the next request.
    const Libpq& pq = Libpq::Get();
    if (!pq.sendQueryParams(m_connection, sql.c_str(), static_cast<int>(parameters.size()), nullptr,
                            parameters.data(), nullptr, nullptr, 0)
        || !pq.setSingleRowMode(m_connection))
        throw Failure(std::string("PostgreSQL: ") + what + ": " + pq.errorMessage(m_connection));
    bool wanted = true;
    std::string error;
    for (;;)
    {
        const Result result(pq.getResult(m_connection), pq.clear);
        if (!result)
            break;
        const ExecStatusType status = pq.resultStatus(result.get());
        if (status == PGRES_SINGLE_TUPLE && wanted)
            wanted = visit(result.get());
        else if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && error.empty())
            error = pq.errorMessage(m_connection);
    }
    if (!error.empty())
        throw Failure(std::string("PostgreSQL: ") + what + ": " + error);
}

void PostgresStore::EachRow(const std::string& from, const std::string& to, const RowVisitor& visit)
{
    Stream(std::string("SELECT ") + Schema::Columns
               + " FROM reports WHERE ($1 = '' OR day >= $1) AND ($2 = '' OR day <= $2) ORDER BY id",
           {from.c_str(), to.c_str()}, "reading the reports", [&](const PGresult* row) {
               return visit({Value(row, 0), Value(row, 1), Value(row, 2), Value(row, 3), Value(row, 4), Value(row, 5),
                             Value(row, 6), Value(row, 7)});
           });
}

ReportTally PostgresStore::Tally(const std::string& from, const std::string& to, size_t limit,
                                 const std::string& unknown, const ValueVisitor& visit)
{
    // $1, $2: the range; $3: the name of an empty value; $4: the groups listed.
    const std::string range = "FROM reports WHERE ($1 = '' OR day >= $1) AND ($2 = '' OR day <= $2)";
    const std::string limitText = std::to_string(limit);
    const std::vector<const char*> rangeOnly = {from.c_str(), to.c_str()};
    const std::vector<const char*> named = {from.c_str(), to.c_str(), unknown.c_str()};
    const std::vector<const char*> listed = {from.c_str(), to.c_str(), unknown.c_str(), limitText.c_str()};
    // source: each group's name k and its reports n. A column's distinct values are counted first, so
    // that a name is worked out once per distinct value, not once per report.
    const auto keyed = [&](const std::string& source) {
        return "SELECT CASE WHEN k = '' THEN $3 ELSE k END AS k, n FROM (" + source + ") AS raw";
    };
    const auto values = [&](const std::string& expression, const char* column) {
        return "SELECT " + expression + " AS k, n FROM (SELECT " + column + ", count(*) AS n " + range + " GROUP BY "
            + column + ") AS distinct_values";
    };
    const auto count = [](const PGresult* row, int column) { return std::stoul(Value(row, column)); };
    const auto each = [&](const std::string& sql, const std::vector<const char*>& parameters,
                          const std::function<void(const PGresult*)>& row) {
        Stream(sql, parameters, "counting the reports", [&](const PGresult* result) {
            row(result);
            return true;
        });
    };
    // The table's first groups by an ordered, limited query, and how many there are by another: only
    // those few rows ever reach this process. Names compare byte by byte, as the summary's own do.
    const auto grouped = [&](GroupCounts& into, const std::string& source, const char* order) {
        each("SELECT k, sum(n) AS n FROM (" + keyed(source) + ") AS named GROUP BY k ORDER BY " + order
                 + " LIMIT $4",
             listed, [&](const PGresult* row) { into.first.emplace_back(Value(row, 0), count(row, 1)); });
        each("SELECT count(DISTINCT k) FROM (" + keyed(source) + ") AS named", named,
             [&](const PGresult* row) { into.groups = count(row, 0); });
    };
    const char* byCount = "n DESC, k COLLATE \"C\"";
    ReportTally tally;
    // One snapshot for every count.
    Execute("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try
    {
        each("SELECT count(*) " + range, rangeOnly, [&](const PGresult* row) { tally.total = count(row, 0); });
        each("SELECT k, sum(n) FROM (" + keyed(values("day", "day")) + ") AS named GROUP BY k ORDER BY k COLLATE \"C\"",
             named, [&](const PGresult* row) { tally.day.emplace_back(Value(row, 0), count(row, 1)); });
        grouped(tally.version, values("version", "version"), byCount);
        // The system's name: the text before the first comma, without spaces around it or a build number.
        grouped(tally.system, values("split_part(btrim(split_part(os, ',', 1), ' '), ' (Build ', 1)", "os"), byCount);
        grouped(tally.cpuType, values("btrim(cpu, ' ')", "cpu"), byCount);
        // A number's leading digits, as the summary's own order reads them (atol, which stops at the
        // largest long).
        grouped(tally.cpuCount, values("ncpu", "ncpu"),
                "least(greatest(coalesce(substring(k from '^[ \\t\\n\\v\\f\\r]*([+-]?[0-9]+)')::numeric, 0),"
                " -9223372036854775808), 9223372036854775807), k COLLATE \"C\"");
        for (const char* column : FoldedColumns)
            each(std::string("SELECT ") + column + ", count(*) " + range + " GROUP BY " + column, rangeOnly,
                 [&](const PGresult* row) { visit(column, Value(row, 0), count(row, 1)); });
        Execute("COMMIT");
    }
    catch (...)
    {
        Run(m_connection, "ROLLBACK");
        throw;
    }
    return tally;
}
