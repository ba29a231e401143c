#include "SqliteStore.h"

#include "Schema.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace
{
// How long a process waits for another's write before it gives up.
constexpr int busyTimeoutMs = 30000;
// The log's length at which a commit moves it into the database.
constexpr int walPagesBeforeCheckpoint = 64;

class Statement
{
public:
    Statement(sqlite3* db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK)
            throw ReportStore::Failure(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    operator sqlite3_stmt*() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

std::string Column(sqlite3_stmt* statement, int index)
{
    const unsigned char* text = sqlite3_column_text(statement, index);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, index))
                : std::string();
}
}

SqliteStore::SqliteStore(const std::string& path) : m_path(path)
{
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        Fail("cannot open " + path);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // Each CGI process is the file's only connection for a moment: a checkpoint whenever one closes
    // would write the database and sync it on every report. The log is moved into the database by the
    // commits instead, once it holds a few dozen pages (WalCommitted).
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_wal_hook(m_db, &SqliteStore::WalCommitted, nullptr);
    Execute("PRAGMA journal_mode=WAL");
    // In WAL mode a process that dies loses nothing committed; only a power cut may lose the last reports.
    Execute("PRAGMA synchronous=NORMAL");
    EnsureSchema();
    struct stat file{};
    if (stat(path.c_str(), &file) == 0)
    {
        m_device = file.st_dev;
        m_inode = file.st_ino;
    }
}

bool SqliteStore::Current() const
{
    struct stat file{};
    return stat(m_path.c_str(), &file) == 0 && file.st_dev == m_device && file.st_ino == m_inode;
}

SqliteStore::~SqliteStore()
{
    sqlite3_close_v2(m_db);
}

void SqliteStore::Fail(const std::string& what)
{
    throw Failure("SQLite: " + what + ": " + (m_db ? sqlite3_errmsg(m_db) : "out of memory"));
}

void SqliteStore::Execute(const char* sql)
{
    // The busy handler is not called for every kind of lock (changing the journal mode of a new file
    // that others open at the same moment), so a busy answer is tried again until the same limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    for (;;)
    {
        const int status = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (status == SQLITE_OK)
            return;
        if ((status & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() > deadline)
            Fail(sql);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int SqliteStore::StoredVersion()
{
    Statement exists(m_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
    if (sqlite3_step(exists) != SQLITE_ROW)
        Fail("reading the schema");
    if (sqlite3_column_int(exists, 0) == 0)
        return 0;
    Statement version(m_db, "SELECT version FROM schema_version");
    if (sqlite3_step(version) != SQLITE_ROW)
        Fail("reading the schema version");
    return sqlite3_column_int(version, 0);
}

void SqliteStore::EnsureSchema()
{
    int version = StoredVersion();
    if (version == Schema::Version)
        return;
    Execute("BEGIN IMMEDIATE");
    try
    {
        // Another process may have done it while this one waited for the lock.
        version = StoredVersion();
        if (version > Schema::Version)
            throw Failure("SQLite: the database has schema version " + std::to_string(version)
                          + ", newer than this receiver's " + std::to_string(Schema::Version));
        if (version < Schema::Version)
            for (const std::string& statement : Schema::Upgrade(version, "INTEGER PRIMARY KEY"))
                Execute(statement.c_str());
        Execute("COMMIT");
    }
    catch (...)
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int SqliteStore::WalCommitted(void*, sqlite3* db, const char*, int pages)
{
    // A process that opens the file while no other has it open reads the whole log again to rebuild
    // its index, and that rebuilt index no longer knows which pages were already checkpointed, so the
    // log would never start over: each report would cost more than the one before. Emptying the log
    // (and its file) every few dozen pages keeps that reading short. A checkpoint that finds the log
    // busy is left to a later commit.
    if (pages >= walPagesBeforeCheckpoint)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return SQLITE_OK;
}

void SqliteStore::Add(const Report& report)
{
    Statement insert(m_db, std::string("INSERT INTO reports (") + Schema::Columns
                               + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    const std::string* values[] = {&report.day,  &report.version,    &report.os, &report.cpu, &report.cpuspeed,
                                   &report.ncpu, &report.glrenderer, &report.mem};
    for (int i = 0; i < 8; ++i)
        sqlite3_bind_text(insert, i + 1, values[i]->data(), static_cast<int>(values[i]->size()), SQLITE_STATIC);
    Execute("BEGIN IMMEDIATE");
    if (sqlite3_step(insert) != SQLITE_DONE)
    {
        const std::string error = sqlite3_errmsg(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw Failure("SQLite: storing a report: " + error);
    }
    Execute("COMMIT");
}

std::vector<Report> SqliteStore::Rows(const std::string& from, const std::string& to)
{
    Statement select(m_db, std::string("SELECT ") + Schema::Columns
                               + " FROM reports WHERE (?1 = '' OR day >= ?1) AND (?2 = '' OR day <= ?2) ORDER BY id");
    sqlite3_bind_text(select, 1, from.data(), static_cast<int>(from.size()), SQLITE_STATIC);
    sqlite3_bind_text(select, 2, to.data(), static_cast<int>(to.size()), SQLITE_STATIC);
    std::vector<Report> rows;
    int status;
    while ((status = sqlite3_step(select)) == SQLITE_ROW)
        rows.push_back({Column(select, 0), Column(select, 1), Column(select, 2), Column(select, 3), Column(select, 4),
                        Column(select, 5), Column(select, 6), Column(select, 7)});
    if (status != SQLITE_DONE)
        Fail("reading the reports");
    return rows;
}

ReportTally SqliteStore::Tally(const std::string& from, const std::string& to)
{
    ReportTally tally;
    // One read transaction: every count sees the same reports.
    Execute("BEGIN");
    try
    {
        for (const auto& [column, counts] : TalliedColumns())
        {
            Statement select(m_db, std::string("SELECT ") + column + ", count(*) FROM reports WHERE (?1 = '' OR day >= ?1)"
                                       " AND (?2 = '' OR day <= ?2) GROUP BY " + column);
            sqlite3_bind_text(select, 1, from.data(), static_cast<int>(from.size()), SQLITE_STATIC);
            sqlite3_bind_text(select, 2, to.data(), static_cast<int>(to.size()), SQLITE_STATIC);
            int status;
            while ((status = sqlite3_step(select)) == SQLITE_ROW)
                (tally.*counts).emplace_back(Column(select, 0), static_cast<size_t>(sqlite3_column_int64(select, 1)));
            if (status != SQLITE_DONE)
                Fail("counting the reports");
        }
        Execute("COMMIT");
    }
    catch (...)
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return tally;
}
