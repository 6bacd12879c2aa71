// The embedded backends' one SQLite file, in write-ahead-log mode, and the one worker
// thread (a SerialWorker) that serves every request on it. Jobs run one at a time in the
// order they were posted, whoever posted them, so a read sees every write issued before
// it and a new player record lands before the field writes that follow it. A job that
// changes anything does so inside one transaction: a process killed mid-write leaves the
// file as it was before or after that write.
#pragma once

#include "platform/SerialWorker.h"

#include <chrono>
#include <functional>
#include <string>

struct sqlite3;

namespace platform
{

class SqliteStore
{
public:
    // A job gets the open connection, or null when the file could not be opened (the
    // job then reports its request as failed).
    using Job = std::function<void(sqlite3* db)>;

    // Opens (creating when missing) folder/fileName and starts the worker. A file that
    // cannot be opened is logged; the store then stays closed and every job gets null.
    // workerDelay slows every job down (tests only).
    SqliteStore(const std::string& folder, const std::string& fileName,
                std::chrono::milliseconds workerDelay = std::chrono::milliseconds(0));
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    // Runs every job still queued, then stops the worker and closes the file.
    ~SqliteStore();

    // Queues a job for the worker. Safe to call from any thread.
    void Post(Job job);
    // Runs a job behind every other and returns once it has run: from the network's
    // worker, which needs the queue's state (see SerialWorker::PostAndWait).
    void PostAndWait(Job job);
    // Blocks until every job posted so far has run (tests and shutdown).
    void Flush();

    bool IsOpen() const { return m_db != nullptr; }
    const std::string& FilePath() const { return m_filePath; }

private:
    // Opens the file when fileName is a plain file name; else logs and stays closed.
    void _openNamed(const std::string& folder, const std::string& fileName);
    void _open();
    // job, as the worker runs it: after the tests' delay, with the connection.
    SerialWorker::Job _onWorker(Job job);

    std::string m_filePath;
    std::chrono::milliseconds m_workerDelay;
    sqlite3* m_db = nullptr;
    SerialWorker m_worker; // the destructor lets every job run before the file closes
};

} // namespace platform
