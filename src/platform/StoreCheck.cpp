#include "platform/StoreCheck.h"

#include "engine/core/Log.h"
#include "platform/DamagedFile.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace platform
{
namespace
{
// Why the file and its write-ahead log do not read as a store of the game, or empty when
// they do. Read-only: nothing is played into the file, and closing checkpoints nothing.
std::string _unreadable(const std::string& filePath)
{
    sqlite3* db = nullptr;
    std::string fault;
    if (sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fault = db ? sqlite3_errmsg(db) : "out of memory";
    else
    {
        sqlite3_stmt* statement = nullptr;
        // The quick check finds pages that do not fit together; the count, the node table
        // every store has.
        for (const char* sql : {"PRAGMA quick_check", "SELECT count(*) FROM nodes"})
        {
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK ||
                sqlite3_step(statement) != SQLITE_ROW)
                fault = sqlite3_errmsg(db);
            else if (const auto* answer = sqlite3_column_text(statement, 0);
                     sql[0] == 'P' && std::string(reinterpret_cast<const char*>(answer)) != "ok")
                fault = reinterpret_cast<const char*>(answer);
            sqlite3_finalize(statement);
            if (!fault.empty())
                break;
        }
    }
    sqlite3_close(db);
    return fault;
}

long long _size(const std::string& path)
{
    struct stat info
    {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size)
                                                                     : -1;
}
} // namespace

std::string StoreCheck::SetAsideIfDamaged(const std::string& filePath, bool expectPlayer)
{
    const long long size = _size(filePath);
    std::string why;
    if (size == 0 && expectPlayer)
        why = "is empty, though a player signed in on this device before";
    else if (size > 0 && _size(filePath + "-wal") > 0)
    {
        if (const std::string fault = _unreadable(filePath); !fault.empty())
            why = "does not read as the game's store with the write-ahead log beside it (" +
                  fault.substr(0, 200) + ")";
    }
    if (why.empty())
        return {};
    const bool withLog = _size(filePath + "-wal") >= 0;
    const std::string keptAs = DamagedFile::SetAside(filePath, {"-wal", "-shm"});
    if (keptAs.empty())
        return {};
    engine::Log::Warning("[StoreCheck] " + filePath + " " + why + ": kept as " + keptAs +
                         (withLog ? " (and its -wal)" : "") + "; a new store is begun" +
                         (expectPlayer ? ", and a new player with it" : ""));
    return keptAs;
}

} // namespace platform
