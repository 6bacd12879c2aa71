// Paces the retries of writes that wait: while any wait, one retry every
// INTERVAL_SECONDS of real time, and never a second while one is still queued on the
// network's worker. Due runs on the main thread; the queued retry's job releases Token.
#pragma once

#include <atomic>
#include <memory>

namespace platform
{

class RetryClock
{
public:
    static constexpr float INTERVAL_SECONDS = 5.0f;

    // Once per frame: true when a retry is due now; the caller then queues one whose job
    // stores false into Token() when it starts.
    bool Due(float realSeconds, bool writesWait)
    {
        if (!writesWait)
        {
            m_seconds = 0.0f;
            return false;
        }
        m_seconds += realSeconds;
        if (m_seconds < INTERVAL_SECONDS || m_queued->exchange(true))
            return false;
        m_seconds = 0.0f;
        return true;
    }
    // Set while a retry is queued; shared with the retry's job.
    std::shared_ptr<std::atomic<bool>> Token() const { return m_queued; }

private:
    float m_seconds = 0.0f; // real time since the last retry, while writes wait
    std::shared_ptr<std::atomic<bool>> m_queued = std::make_shared<std::atomic<bool>>(false);
};

} // namespace platform
