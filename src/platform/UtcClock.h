// The calendar clock: what time it is in UTC, for what the game ties to the date (the
// daily field). It reads the system's clock unless it was set, as tests set it; the game
// reads the date only through here, never from the system itself.
#pragma once

#include <cstdint>
#include <optional>

namespace platform
{

class UtcClock
{
public:
    // Seconds since 1970-01-01 00:00:00 UTC (leap seconds not counted, as the system does).
    std::int64_t Now() const;
    // The clock stands at this moment from now on (tests, a screenshot of a given day).
    void Set(std::int64_t utcSeconds) { m_fixed = utcSeconds; }

private:
    std::optional<std::int64_t> m_fixed;
};

} // namespace platform
