#include "platform/SerialWorker.h"

#include "engine/core/WorkerThreads.h"

#include <cassert>
#include <utility>

namespace platform
{

SerialWorker::SerialWorker()
{
    if (engine::HasWorkerThreads())
        m_thread = std::thread([this] { _run(); });
}

SerialWorker::~SerialWorker()
{
    if (!m_thread.joinable())
        return; // every job ran when it was posted
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SerialWorker::Post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        ++m_posted;
    }
    if (m_thread.joinable())
        m_wake.notify_one();
    else
        _runHere();
}

void SerialWorker::PostAndWait(Job job)
{
    assert(std::this_thread::get_id() != m_thread.get_id() && "SerialWorker::PostAndWait from its own job");
    std::unique_lock lock(m_mutex);
    m_jobs.push_back(std::move(job));
    const std::size_t ticket = ++m_posted;
    if (!m_thread.joinable())
    {
        assert(!m_busy && "SerialWorker::PostAndWait from its own job");
        lock.unlock();
        _runHere();
        return;
    }
    m_wake.notify_one();
    m_idle.wait(lock, [&] { return m_done >= ticket; });
}

void SerialWorker::Flush()
{
    if (!m_thread.joinable())
        return; // every job ran when it was posted (or runs once the one running now ends)
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void SerialWorker::_run()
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
        lock.unlock();
        job();
        job = nullptr; // what the job holds goes before it counts as done
        lock.lock();
        m_busy = false;
        ++m_done;
        m_idle.notify_all();
    }
}

void SerialWorker::_runHere()
{
    std::unique_lock lock(m_mutex);
    if (m_busy)
        return; // posted from inside a job: it runs once that job is done
    m_busy = true;
    while (!m_jobs.empty())
    {
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        ++m_done;
    }
    m_busy = false;
}

} // namespace platform
