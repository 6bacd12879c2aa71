/*
 * Turns a day number into a seed, a difficulty and a level, and converts between UTC seconds, day
 * numbers and date texts. Of reads no clock and no changing state, so equal days give equal
 * fields. The caller gets the day from DayAt or ParseDay, and DayText writes it back in the form
 * ParseDay accepts.
 */
#include "game/daily/DailyField.h"

#include "game/core/DifficultyTable.h"

#include <chrono>
#include <cstdio>

namespace game
{
namespace
{
// Keeps the daily seeds apart from small seeds a player may type (--seed 1).
constexpr std::uint64_t M_SEED_SALT = 0x5354'4152'4841'554cull; // "STARHAUL"

// SplitMix64's finaliser: neighbouring days get unrelated seeds.
std::uint64_t _mix(std::uint64_t value)
{
    value += 0x9e37'79b9'7f4a'7c15ull;
    value = (value ^ (value >> 30)) * 0xbf58'476d'1ce4'e5b9ull;
    value = (value ^ (value >> 27)) * 0x94d0'49bb'1331'11ebull;
    return value ^ (value >> 31);
}

std::chrono::sys_days _date(std::int64_t day)
{
    return std::chrono::sys_days{std::chrono::days{day}};
}
} // namespace

DailyField DailyField::Of(std::int64_t day)
{
    DailyField field;
    field.Day = day;
    field.Seed = _mix(static_cast<std::uint64_t>(day) ^ M_SEED_SALT);
    const unsigned isoWeekday = std::chrono::weekday{_date(day)}.iso_encoding(); // Monday 1 .. Sunday 7
    // Day 0 is a Thursday, ISO weekday 4, so its difficulty is 3 + 4 - 1 = 6 and its level index
    // 9, the first in the table with that number.
    field.Difficulty = MONDAY_DIFFICULTY + static_cast<int>(isoWeekday) - 1;
    field.Level = DifficultyTable::FirstLevelOf(field.Difficulty);
    return field;
}

std::int64_t DailyField::DayAt(std::int64_t utcSeconds)
{
    return utcSeconds < 0 ? 0 : utcSeconds / SECONDS_PER_DAY;
}

std::int64_t DailyField::SecondsLeftAt(std::int64_t utcSeconds)
{
    // At midnight the remainder is 0 and the result a full 86400, not 0; one second before the
    // next midnight it is 86399 and the result 1.
    return SECONDS_PER_DAY - (utcSeconds < 0 ? 0 : utcSeconds % SECONDS_PER_DAY);
}

std::string DailyField::DayText(std::int64_t day)
{
    const std::chrono::year_month_day date{_date(day)};
    char text[16];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<std::int64_t> DailyField::ParseDay(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part)
        for (int i = 0; i < lengths[part]; ++i)
        {
            const char c = text[static_cast<std::size_t>(starts[part] + i)];
            if (c < '0' || c > '9')
                return std::nullopt;
            parts[part] = parts[part] * 10 + (c - '0');
        }
    const std::chrono::year_month_day date{std::chrono::year{parts[0]},
                                           std::chrono::month{static_cast<unsigned>(parts[1])},
                                           std::chrono::day{static_cast<unsigned>(parts[2])}};
    // Ten well-placed characters can still name no real date: 2023-02-29 gets this far and is
    // refused by ok(), where the conversion below would turn it into 1 March.
    if (parts[0] < 1970 || !date.ok())
        return std::nullopt;
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

} // namespace game
