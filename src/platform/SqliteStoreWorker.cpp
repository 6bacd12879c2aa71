// The store's worker: one thread that runs the posted jobs in order, off the game's thread.
#include "platform/SqliteStore.h"

#include <sqlite3.h>

#include <utility>

namespace platform
{

SqliteStore::SqliteStore(const std::string& folder, const std::string& fileName,
                         std::chrono::milliseconds workerDelay)
    : m_filePath(folder.empty() || folder.back() == '/' ? folder + fileName : folder + "/" + fileName),
      m_workerDelay(workerDelay)
{
    _openNamed(folder, fileName);
    // The thread starts only once the file has been opened, so _run never sees m_db change.
    m_worker = std::thread([this] { _run(); });
}

SqliteStore::~SqliteStore()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock: otherwise the change and its notify could fall between the worker's
        // check and its sleep, and join would wait forever.
        m_stopping = true;
    }
    m_wake.notify_one();
    m_worker.join();
    sqlite3_close(m_db);
}

void SqliteStore::Post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SqliteStore::Flush()
{
    std::unique_lock lock(m_mutex);
    // A running job has already left m_jobs, so an empty queue alone does not mean done. A job
    // that calls Flush waits for itself forever.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void SqliteStore::_run()
{
    std::unique_lock lock(m_mutex);
    while (true)
    {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopping, and every queued job has run
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        // Unlocked while the job runs, so that Post never waits for a job and a job can itself
        // post.
        lock.unlock();
        if (m_workerDelay.count() > 0)
            std::this_thread::sleep_for(m_workerDelay);
        job(m_db);
        lock.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

} // namespace platform
