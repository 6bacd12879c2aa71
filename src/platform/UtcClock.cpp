/*
 * Gives whole UTC seconds: the moment given to Set if there is one, else the system's.
 */
#include "platform/UtcClock.h"

#include <chrono>

namespace platform
{

std::int64_t UtcClock::Now() const
{
    if (m_fixed)
        return *m_fixed;
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace platform
