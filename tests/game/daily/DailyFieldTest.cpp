// The daily field is a function of the UTC date alone: the same moment gives every player,
// wherever they are, the same field; the day's weekday names its difficulty; its seed is
// pinned, since recordings sent to the service and its verifier carry it.
#include "game/daily/DailyField.h"

#include "game/core/DifficultyTable.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using game::DailyField;

constexpr std::int64_t M_DAY = DailyField::SECONDS_PER_DAY;

TEST(DailyFieldTest, EachDateNamesItsDifficultyByItsWeekdayAndALevelOfThatDifficulty)
{
    const struct
    {
        const char* Date;
        int Difficulty;
        int Level;
    } cases[] = {
        {"2027-01-04", 3, 4}, // a Monday: the week's easiest
        {"2027-01-05", 4, 10}, {"2027-01-06", 5, 20}, {"2027-01-07", 6, 9},
        {"2027-01-08", 7, 31}, {"2027-01-09", 8, 60}, {"2027-01-10", 9, 30}, // a Sunday: the hardest
        {"1970-01-01", 6, 9},                                                // a Thursday
        {"2028-02-29", 4, 10},                                               // a leap day, a Tuesday
    };
    for (const auto& c : cases)
    {
        const std::optional<std::int64_t> day = DailyField::ParseDay(c.Date);
        ASSERT_TRUE(day) << c.Date;
        const DailyField field = DailyField::Of(*day);
        EXPECT_EQ(field.DayText(), c.Date);
        EXPECT_EQ(field.Difficulty, c.Difficulty) << c.Date;
        EXPECT_EQ(field.Level, c.Level) << c.Date;
        EXPECT_EQ(game::DifficultyTable::DIFFICULTY_PER_LEVELS[field.Level], field.Difficulty) << c.Date;
    }
}

TEST(DailyFieldTest, EveryMomentOfAUtcDayIsThatDaysFieldWhateverThePlayersTimeZone)
{
    const std::int64_t day = *DailyField::ParseDay("2027-01-02");
    // 09:00 in Tokyo and 16:00 the day before in Los Angeles are both 00:00 UTC on the 2nd;
    // 23:59:59 UTC is still the 2nd for everyone, and a second later it is the 3rd.
    const std::int64_t start = day * M_DAY;
    for (const std::int64_t moment : {start, start + 9 * 3600, start + M_DAY - 1})
    {
        EXPECT_EQ(DailyField::DayAt(moment), day) << moment;
        EXPECT_EQ(DailyField::Of(DailyField::DayAt(moment)).Seed, DailyField::Of(day).Seed);
    }
    EXPECT_EQ(DailyField::DayAt(start + M_DAY), day + 1);
    EXPECT_EQ(DailyField::SecondsLeftAt(start), M_DAY);
    EXPECT_EQ(DailyField::SecondsLeftAt(start + M_DAY - 1), 1);
    EXPECT_EQ(DailyField::SecondsLeftAt(start + 16 * 3600 + 25 * 60), 7 * 3600 + 35 * 60);
}

TEST(DailyFieldTest, NeighbouringDaysHaveSeedsOfTheirOwnAndTheSeedIsPinned)
{
    std::set<std::uint64_t> seeds;
    const std::int64_t first = *DailyField::ParseDay("2027-01-01");
    for (std::int64_t day = first; day < first + 366; ++day)
        seeds.insert(DailyField::Of(day).Seed);
    EXPECT_EQ(seeds.size(), 366u);
    // Recordings of a day carry this seed and the verifier derives it again: changing
    // how a day's seed is made refuses every daily run recorded before.
    EXPECT_EQ(DailyField::Of(*DailyField::ParseDay("2027-01-02")).Seed, 15203542652114978776ull);
}

TEST(DailyFieldTest, OnlyARealDateWrittenYearMonthDayIsADay)
{
    for (const char* text : {"2027-1-02", "2027-01-2", "2027/01/02", "2027-02-29", "2027-13-01", "2027-00-10",
                             "1969-12-31", "+027-01-02", "2027-01-02 ", "20270102", "", "2027-01-0x"})
        EXPECT_FALSE(DailyField::ParseDay(text)) << '"' << text << '"';
    EXPECT_EQ(DailyField::ParseDay("1970-01-01"), 0);
    EXPECT_EQ(DailyField::ParseDay("9999-12-31"), 2932896);
}

} // namespace
