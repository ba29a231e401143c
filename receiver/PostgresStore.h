#pragma once

#include "ReportStore.h"

struct pg_conn;

// Reports in a PostgreSQL database, for makers with several web hosts or a database server of
// their own. The connection string is libpq's (a password belongs in the password file it reads).
class PostgresStore : public ReportStore
{
public:
    explicit PostgresStore(const std::string& connection);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    bool Current() const override;
    void Add(const Report& report) override;
    void EachRow(const std::string& from, const std::string& to, const RowVisitor& visit) override;
    ReportTally Tally(const std::string& from, const std::string& to) override;

private:
    void Execute(const std::string& sql);
    int StoredVersion();
    void EnsureSchema();

    pg_conn* m_connection = nullptr;
};
