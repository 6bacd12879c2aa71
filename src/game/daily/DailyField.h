// The daily field: one level a UTC day, the same for every player, a function of the date
// alone so that it plays offline. The day names its difficulty by the day of the week
// (Monday difficulty 3, one harder each day, Sunday difficulty 9) and its seed; the level
// played is the first of the route's levels at that difficulty, so that the field is a
// real level of the game, played with that level's own difficulty record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game
{

struct DailyField
{
    static constexpr int MONDAY_DIFFICULTY = 3; // the week's easiest; Sunday is this + 6
    static constexpr std::int64_t SECONDS_PER_DAY = 86400;

    std::int64_t Day = 0;   // days since 1970-01-01, in UTC
    std::uint64_t Seed = 0; // the game's generator at the level's start
    int Difficulty = 0;     // difficulty number, MONDAY_DIFFICULTY to MONDAY_DIFFICULTY + 6
    int Level = 0;          // the level index played

    // The field of a day.
    static DailyField Of(std::int64_t day);
    // The UTC day a moment falls on (seconds since 1970 UTC; earlier moments are day 0's).
    static std::int64_t DayAt(std::int64_t utcSeconds);
    // Seconds from that moment to the start of the next UTC day: 1 to SECONDS_PER_DAY.
    static std::int64_t SecondsLeftAt(std::int64_t utcSeconds);
    // "YYYY-MM-DD".
    static std::string DayText(std::int64_t day);
    // A day written as "YYYY-MM-DD" (a real date from 1970 to 9999); none for anything else.
    static std::optional<std::int64_t> ParseDay(std::string_view text);

    std::string DayText() const { return DayText(Day); }
};

} // namespace game
