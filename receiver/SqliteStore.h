#pragma once

#include "ReportStore.h"

#include <sys/types.h>

struct sqlite3;

// Reports in an SQLite file, shared by many CGI processes at once: write-ahead log, a busy timeout,
// and each report written in a transaction that takes the write lock at its start.
class SqliteStore : public ReportStore
{
public:
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool Current() const override;
    void Add(const Report& report) override;
    void EachRow(const std::string& from, const std::string& to, const RowVisitor& visit) override;
    ReportTally Tally(const std::string& from, const std::string& to) override;

private:
    void Open();
    void Execute(const char* sql);
    int StoredVersion();
    void EnsureSchema();
    [[noreturn]] void Fail(const std::string& what);
    static int WalCommitted(void* store, sqlite3* db, const char* name, int pages);

    sqlite3* m_db = nullptr;
    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
