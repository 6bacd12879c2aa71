// One thread of its own that runs the jobs posted to it one at a time, in posting order,
// off the game's thread: the embedded store's file has one, and so do the game's calls to
// the hosted store, so that a request waiting on the network holds up neither a frame nor
// the store's own writes. On the page too it is a thread (a Web Worker of the page's pool):
// the hosted store's requests wait for their answers, which the page's own thread may not.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform
{

class SerialWorker
{
public:
    using Job = std::function<void()>;

    SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;
    // Runs every job still queued (those they post too), then stops the thread.
    ~SerialWorker();

    // Queues job behind every other. Safe to call from any thread.
    void Post(Job job);
    // Runs job behind every other and returns once it has run: for another worker that
    // needs this one's result, never from one of this worker's own jobs (it would wait on
    // itself) nor from the game's thread (a frame would wait).
    void PostAndWait(Job job);
    // Blocks until every job posted so far has run (tests and shutdown).
    void Flush();

private:
    void _run();

    std::mutex m_mutex;
    std::condition_variable m_wake; // the thread: a job arrived, or stop
    std::condition_variable m_idle; // Flush and PostAndWait: a job ended
    std::deque<Job> m_jobs;         // guarded by m_mutex
    std::size_t m_posted = 0;       // guarded by m_mutex: jobs ever posted
    std::size_t m_done = 0;         // guarded by m_mutex: jobs ever run to their end
    bool m_busy = false;            // guarded by m_mutex: a job is running
    bool m_stopping = false;        // guarded by m_mutex
    std::thread m_thread;           // started last, joined first
};

} // namespace platform
