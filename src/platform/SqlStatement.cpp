/*
 * Wraps one SQLite statement so that its first failure sticks: once m_error is set, Bind and Step
 * do nothing. Callers can therefore chain Bind calls and check only the result of Run, or Failed()
 * after Step. Reset does not clear the error.
 */
#include "platform/SqlStatement.h"

#include <sqlite3.h>

namespace platform
{

SqlStatement::SqlStatement(sqlite3* db, std::string_view sql) : m_db(db)
{
    if (!db)
    {
        m_error = "the store is not open";
        return;
    }
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr) != SQLITE_OK)
        _fail();
}

SqlStatement::~SqlStatement() { sqlite3_finalize(m_statement); }

SqlStatement& SqlStatement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view may point into a temporary
    // such as path + "/".
    if (!Failed() && sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT) != SQLITE_OK)
        _fail();
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::int64_t value)
{
    if (!Failed() && sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        _fail();
    return *this;
}

bool SqlStatement::Step()
{
    if (Failed())
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        _fail();
    return false;
}

bool SqlStatement::Run()
{
    while (Step())
    {}
    return !Failed();
}

void SqlStatement::Reset()
{
    // The statement is null when preparing failed.
    if (m_statement)
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

std::string SqlStatement::Text(int column) const
{
    // The text is fetched before its byte count, as fetching may convert the value. An SQL NULL
    // becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                : std::string();
}

std::int64_t SqlStatement::Int64(int column) const { return sqlite3_column_int64(m_statement, column); }

void SqlStatement::_fail() { m_error = sqlite3_errmsg(m_db); }

} // namespace platform
