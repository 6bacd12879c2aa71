/*
 * Runs posted jobs one at a time, in the order posted, on a thread of its own. Callers and the
 * thread share the queue, the counters and the flags under one mutex, which is released while a
 * job runs, so a job may itself call Post. Destruction lets the jobs still queued finish before it
 * joins.
 */
#include "platform/SerialWorker.h"

#include <cassert>
#include <utility>

namespace platform
{

SerialWorker::SerialWorker() : m_thread([this] { _run(); }) {}

SerialWorker::~SerialWorker()
{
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
    m_wake.notify_one();
}

void SerialWorker::PostAndWait(Job job)
{
    assert(std::this_thread::get_id() != m_thread.get_id() && "SerialWorker::PostAndWait from its own job");
    std::unique_lock lock(m_mutex);
    m_jobs.push_back(std::move(job));
    // Jobs finish in the order posted, so the count of finished jobs tells when this one is done:
    // with 3 posted before it, its ticket is 4. Jobs posted later do not lengthen the wait.
    const std::size_t ticket = ++m_posted;
    m_wake.notify_one();
    m_idle.wait(lock, [&] { return m_done >= ticket; });
}

void SerialWorker::Flush()
{
    std::unique_lock lock(m_mutex);
    // Waits for the whole queue, including jobs added meanwhile. A job must not call this, since
    // m_busy stays true until that job returns.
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

} // namespace platform
