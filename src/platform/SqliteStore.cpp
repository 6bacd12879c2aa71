#include "platform/SqliteStore.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

#include <sqlite3.h>

#include <thread>
#include <utility>

namespace platform
{
namespace
{
// How long a request waits for another connection on the same file (a second game
// instance, a test's second backend) before it fails as busy.
constexpr int M_BUSY_TIMEOUT_MS = 5000;

std::string _lastError(sqlite3* db)
{
    return db ? sqlite3_errmsg(db) : "out of memory";
}
} // namespace

SqliteStore::SqliteStore(const std::string& folder, const std::string& fileName,
                         std::chrono::milliseconds workerDelay)
    : m_filePath(folder.empty() || folder.back() == '/' ? folder + fileName : folder + "/" + fileName),
      m_workerDelay(workerDelay)
{
    _openNamed(folder, fileName);
}

SqliteStore::~SqliteStore()
{
    m_worker.Flush(); // the members go after this body: the jobs first, then the file
    sqlite3_close(m_db);
}

void SqliteStore::Post(Job job)
{
    m_worker.Post(_onWorker(std::move(job)));
}

void SqliteStore::PostAndWait(Job job)
{
    m_worker.PostAndWait(_onWorker(std::move(job)));
}

void SqliteStore::Flush()
{
    m_worker.Flush();
}

SerialWorker::Job SqliteStore::_onWorker(Job job)
{
    return [this, job = std::move(job)] {
        if (m_workerDelay.count() > 0)
            std::this_thread::sleep_for(m_workerDelay);
        job(m_db);
    };
}

void SqliteStore::_openNamed(const std::string& folder, const std::string& fileName)
{
    // The file and the ones beside it (its log, its reserve) are named after the store:
    // a name the system would cut short or lead elsewhere would have them land on others.
    if (engine::DataFolder::IsValidName(fileName) && folder.find('\0') == std::string::npos)
        _open();
    else
        engine::Log::Error("[SqliteStore] Refused the store file '" +
                           engine::DataFolder::Printable(fileName) +
                           "': not a plain file name; the store stays closed");
}

void SqliteStore::_open()
{
    if (sqlite3_open_v2(m_filePath.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
    {
        engine::Log::Error("[SqliteStore] Cannot open " + m_filePath + ": " + _lastError(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, M_BUSY_TIMEOUT_MS);
    // WAL keeps readers off the writer's back and makes every commit atomic on disk;
    // NORMAL sync is enough for that (a killed process loses nothing committed).
    sqlite3_stmt* statement = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(m_db, "PRAGMA journal_mode=WAL", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    if (mode != "wal")
        engine::Log::Warning("[SqliteStore] " + m_filePath + " is not in WAL mode (" + mode +
                             "): " + _lastError(m_db));
    sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

} // namespace platform
