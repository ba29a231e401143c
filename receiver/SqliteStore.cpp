#include "SqliteStore.h"

#include "Schema.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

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
    // The destructor does not run for a constructor that throws: the handle is closed here, or a kept
    // FastCGI process would keep one open file per failed request.
    try
    {
        Open();
    }
    catch (...)
    {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

void SqliteStore::Open()
{
    // Even a failed open gives a handle, which the constructor closes.
    if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        Fail("cannot open " + m_path);
    // SQLite opens a file it may not write read-only without a word, and the first read would then
    // create the shared-memory file with the database's read-only mode, which keeps every later writer
    // out after the database is writable again. Nothing is read or written through such a handle.
    if (sqlite3_db_readonly(m_db, "main") == 1)
        throw Failure("SQLite: " + m_path + " is read-only for this process; nothing was stored");
    for (const char* suffix : {"-wal", "-shm"})
    {
        const std::string companion = m_path + suffix;
        if (access(companion.c_str(), F_OK) == 0 && access(companion.c_str(), R_OK | W_OK) != 0)
            throw Failure("SQLite: " + companion + " is not writable for this process; nothing was stored");
    }
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // Each CGI process is the file's only connection for a moment: a checkpoint whenever one closes
    // would write the database and sync it on every report. The log is moved into the database by the
    // commits instead, once it holds a few dozen pages (WalCommitted).
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_wal_hook(m_db, &SqliteStore::WalCommitted, nullptr);
    Execute("PRAGMA journal_mode=WAL");
    // In WAL mode a process that dies loses nothing committed; only a power cut may lose the last reports.
    Execute("PRAGMA synchronous=NORMAL");
    // A log that starts over after a checkpoint is cut back to this size, so that it stays short even
    // after a reader held it long.
    Execute("PRAGMA journal_size_limit=1048576");
    EnsureSchema();
    struct stat file{};
    if (stat(m_path.c_str(), &file) == 0)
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
    // its index. A checkpoint every few dozen pages lets the next writer start the log over, which
    // keeps that reading short. It is a passive one: it copies what no reader still needs and never
    // waits, so a reader holding a transaction (a backup, a shell) delays no report; the log then
    // grows only until that reader ends.
    if (pages >= walPagesBeforeCheckpoint)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void SqliteStore::Add(const Report& report)
{
    // Stored only while the schema is the one this program writes: a kept process may meet a database
    // another program has since upgraded.
    Statement insert(m_db, std::string("INSERT INTO reports (") + Schema::Columns
                               + ") SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8 WHERE (SELECT version FROM schema_version) = "
                               + std::to_string(Schema::Version));
    const std::string* values[] = {&report.day,  &report.version,    &report.os, &report.cpu, &report.cpuspeed,
                                   &report.ncpu, &report.glrenderer, &report.mem};
    for (int i = 0; i < 8; ++i)
        sqlite3_bind_text(insert, i + 1, values[i]->data(), static_cast<int>(values[i]->size()), SQLITE_STATIC);
    Execute("BEGIN IMMEDIATE");
    const int status = sqlite3_step(insert);
    if (status != SQLITE_DONE || sqlite3_changes(m_db) != 1)
    {
        const std::string error = status == SQLITE_DONE ? "the database's schema version is no longer "
                                                              + std::to_string(Schema::Version)
                                                        : std::string(sqlite3_errmsg(m_db));
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw Failure("SQLite: storing a report: " + error);
    }
    Execute("COMMIT");
}

void SqliteStore::EachRow(const std::string& from, const std::string& to, const RowVisitor& visit)
{
    Statement select(m_db, std::string("SELECT ") + Schema::Columns
                               + " FROM reports WHERE (?1 = '' OR day >= ?1) AND (?2 = '' OR day <= ?2) ORDER BY id");
    sqlite3_bind_text(select, 1, from.data(), static_cast<int>(from.size()), SQLITE_STATIC);
    sqlite3_bind_text(select, 2, to.data(), static_cast<int>(to.size()), SQLITE_STATIC);
    int status;
    while ((status = sqlite3_step(select)) == SQLITE_ROW)
        if (!visit({Column(select, 0), Column(select, 1), Column(select, 2), Column(select, 3), Column(select, 4),
                    Column(select, 5), Column(select, 6), Column(select, 7)}))
            return;
    if (status != SQLITE_DONE)
        Fail("reading the reports");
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
