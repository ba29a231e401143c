#include "PostgresStore.h"

#include "Schema.h"

#include <libpq-fe.h>

#include <dlfcn.h>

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

void PostgresStore::EachRow(const std::string& from, const std::string& to, const RowVisitor& visit)
{
    // Row by row from the server (libpq would otherwise hold the whole result); rows left over after
    // visit stops are read and dropped, which leaves the connection ready for the next request.
    const Libpq& pq = Libpq::Get();
    const std::string sql = std::string("SELECT ") + Schema::Columns
        + " FROM reports WHERE ($1 = '' OR day >= $1) AND ($2 = '' OR day <= $2) ORDER BY id";
    const char* parameters[] = {from.c_str(), to.c_str()};
    if (!pq.sendQueryParams(m_connection, sql.c_str(), 2, nullptr, parameters, nullptr, nullptr, 0)
        || !pq.setSingleRowMode(m_connection))
        throw Failure(std::string("PostgreSQL: reading the reports: ") + pq.errorMessage(m_connection));
    bool wanted = true;
    std::string error;
    for (;;)
    {
        const Result result(pq.getResult(m_connection), pq.clear);
        if (!result)
            break;
        const ExecStatusType status = pq.resultStatus(result.get());
        if (status == PGRES_SINGLE_TUPLE && wanted)
        {
            const auto value = [&](int column) {
                return std::string(pq.getvalue(result.get(), 0, column), pq.getlength(result.get(), 0, column));
            };
            wanted = visit({value(0), value(1), value(2), value(3), value(4), value(5), value(6), value(7)});
        }
        else if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && error.empty())
            error = pq.errorMessage(m_connection);
    }
    if (!error.empty())
        throw Failure("PostgreSQL: reading the reports: " + error);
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
                throw Failure(std::string("PostgreSQL: counting the reports: ") + Libpq::Get().errorMessage(m_connection));
            for (int row = 0; row < Libpq::Get().ntuples(result.get()); ++row)
                (tally.*counts).emplace_back(
                    std::string(Libpq::Get().getvalue(result.get(), row, 0), Libpq::Get().getlength(result.get(), row, 0)),
                    std::stoul(Libpq::Get().getvalue(result.get(), row, 1)));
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
