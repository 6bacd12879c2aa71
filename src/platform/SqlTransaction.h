// One write transaction on the store: begun at construction (taking the write lock at
// once), rolled back when it goes out of scope uncommitted. A write that fails half-way
// therefore leaves the store exactly as it was.
#pragma once

#include <string>

struct sqlite3;

namespace platform
{

class SqlTransaction
{
public:
    explicit SqlTransaction(sqlite3* db);
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    ~SqlTransaction();

    // False when the transaction could not begin; Error() says why.
    bool Begun() const { return m_open; }
    // Makes every change since construction durable at once; false (rolled back) on failure.
    bool Commit();
    const std::string& Error() const { return m_error; }

private:
    bool _exec(const char* sql);

    sqlite3* m_db;
    bool m_open = false;
    std::string m_error;
};

} // namespace platform
