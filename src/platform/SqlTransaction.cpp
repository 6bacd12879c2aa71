/*
 * Holds a transaction through m_open, which is true only from a successful BEGIN until a
 * successful COMMIT. The destructor rolls back whenever it is still set, so callers can simply
 * return on an error.
 */
#include "platform/SqlTransaction.h"

#include <sqlite3.h>

namespace platform
{

SqlTransaction::SqlTransaction(sqlite3* db) : m_db(db)
{
    if (!db)
        m_error = "the store is not open";
    else
        m_open = _exec("BEGIN IMMEDIATE");
}

SqlTransaction::~SqlTransaction()
{
    if (m_open)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqlTransaction::Commit()
{
    if (!m_open)
        return false;
    if (_exec("COMMIT"))
    {
        m_open = false;
        return true;
    }
    return false; // still open: the destructor rolls it back
}

bool SqlTransaction::_exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // Copied before the free below, which releases SQLite's message.
    m_error = message ? message : sqlite3_errmsg(m_db);
    sqlite3_free(message);
    return false;
}

} // namespace platform
