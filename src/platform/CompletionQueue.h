// Hands the results of outside services back to the game's thread. Worker threads and
// backends post completions; the app drains the queue once per frame (from the loop's
// input phase), so every result callback runs on the main thread, in posting order.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace platform
{

class CompletionQueue
{
public:
    using Completion = std::function<void()>;

    // Queues a completion to run at the next drain. Safe to call from any thread.
    void Post(Completion completion);

    // Runs, on the calling thread, every completion posted before this call began;
    // completions posted while draining wait for the next drain. Returns how many ran.
    std::size_t DrainCompletions();

    // Completions waiting for a drain.
    std::size_t Pending() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Completion> m_pending; // guarded by m_mutex
    std::vector<Completion> m_running; // reused buffer, main thread only
    bool m_draining = false;           // main thread only
};

} // namespace platform
