// The store's jobs in a page: the page has no threads, so a job runs as it is posted, on
// the game's thread. Jobs still run one at a time in posting order (a job that posts
// another finishes first), and their results still reach the game through the
// completion queue at its next drain, as from the desktop's worker.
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
}

SqliteStore::~SqliteStore()
{
    sqlite3_close(m_db); // every job has run: they run when posted
}

void SqliteStore::Post(Job job)
{
    m_jobs.push_back(std::move(job));
    if (m_busy)
        return; // posted from inside a job: it runs once that job is done
    m_busy = true;
    while (!m_jobs.empty())
    {
        Job next = std::move(m_jobs.front());
        m_jobs.pop_front();
        next(m_db);
    }
    m_busy = false;
}

void SqliteStore::Flush()
{
    // Nothing is ever waiting: every job ran when it was posted.
}

} // namespace platform
