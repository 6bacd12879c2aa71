#include "platform/CompletionQueue.h"

#include <cassert>
#include <utility>

namespace platform
{

void CompletionQueue::Post(Completion completion)
{
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(completion));
}

std::size_t CompletionQueue::DrainCompletions()
{
    assert(!m_draining && "CompletionQueue::DrainCompletions called from inside a completion");
    m_draining = true;
    {
        std::lock_guard lock(m_mutex);
        m_running.swap(m_pending);
    }
    // A completion may issue a new request that completes at once: it lands in
    // m_pending and runs next frame, so one drain can never spin forever.
    const std::size_t count = m_running.size();
    for (Completion& completion : m_running)
        completion();
    m_running.clear();
    m_draining = false;
    return count;
}

std::size_t CompletionQueue::Pending() const
{
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

} // namespace platform
