// How many lines of one kind the log takes per second: a flood of refused requests (a bad
// token sent a thousand times a second) costs the disk a few lines a second, and the line
// after a quiet spell says how many were left out.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

namespace cloud
{

class LogBudget
{
public:
    // perSecond lines a second, up to burst at once.
    LogBudget(double perSecond, double burst);

    // True when a line may be written now; left is then set to the lines left out since
    // the last one written. Safe from every thread.
    bool Take(std::int64_t& left);

private:
    std::mutex m_mutex;
    double m_perSecond;
    double m_burst;
    double m_tokens;
    std::chrono::steady_clock::time_point m_refilled = std::chrono::steady_clock::now();
    std::int64_t m_left = 0;
};

} // namespace cloud
