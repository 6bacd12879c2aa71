// One prepared SQLite statement, finalised when it goes out of scope. Values are always
// bound as parameters, never pasted into the SQL text. Used only on the store's worker.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform
{

class SqlStatement
{
public:
    // Prepares sql on db; Failed() tells whether that worked.
    SqlStatement(sqlite3* db, std::string_view sql);
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    ~SqlStatement();

    // Binds parameter `index` (1-based) to a text or an integer.
    SqlStatement& Bind(int index, std::string_view text);
    SqlStatement& Bind(int index, std::int64_t value);

    // Steps once: true when a row is ready to read, false when done or failed.
    bool Step();
    // Steps to the end, for statements that return no rows; true when it succeeded.
    bool Run();
    // Makes the statement ready to run again with new bindings.
    void Reset();

    // Columns (0-based) of the current row.
    std::string Text(int column) const;
    std::int64_t Int64(int column) const;

    // True once preparing, binding or stepping failed; Error() says why.
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }

private:
    void _fail();

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    std::string m_error;
};

} // namespace platform
