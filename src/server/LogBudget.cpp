/*
 * A token bucket: Take first adds what the time since the last call has earned, capped at the
 * burst, then spends a whole token or counts the line as left out.
 */
#include "server/LogBudget.h"

#include <algorithm>

namespace cloud
{

LogBudget::LogBudget(double perSecond, double burst) : m_perSecond(perSecond), m_burst(burst), m_tokens(burst) {}

bool LogBudget::Take(std::int64_t& left)
{
    std::lock_guard lock(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    m_tokens = std::min(m_burst, m_tokens + std::chrono::duration<double>(now - m_refilled).count() * m_perSecond);
    m_refilled = now;
    if (m_tokens < 1)
    {
        ++m_left;
        return false;
    }
    m_tokens -= 1;
    left = m_left;
    m_left = 0;
    return true;
}

} // namespace cloud
