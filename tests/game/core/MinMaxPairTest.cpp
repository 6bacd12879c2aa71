/*
 * Checks a pair of integers used in two ways: as a range to draw random values from, and as limits
 * to clamp a value to. The upper end is left out of a draw but belongs to the range when clamping.
 */
#include "game/core/MinMaxPair.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using game::MinMaxPair;

// A pair with equal ends still yields that value, although a half-open range would be empty there.
struct DrawCase
{
    MinMaxPair Pair;
    std::set<int> Expected; // every value that must occur, and nothing else
};

TEST(MinMaxPair, RandomValueDrawsHalfOpenRange)
{
    const DrawCase cases[] = {
        {{5, 10}, {5, 6, 7, 8, 9}},
        {{8, 8}, {8}},
        {{0, 0}, {0}},
        {{-2, 1}, {-2, -1, 0}},
    };
    engine::Random::Seed(42);
    for (const DrawCase& c : cases)
    {
        std::set<int> seen;
        // With at most five possible values, 500 draws make it practically certain that each one
        // turns up; a value outside the set would fail the comparison as well.
        for (int i = 0; i < 500; ++i)
            seen.insert(c.Pair.RandomValue());
        EXPECT_EQ(seen, c.Expected) << "pair (" << c.Pair.Min << ", " << c.Pair.Max << ")";
    }
}

TEST(MinMaxPair, InvertedRangeGivesMinAndWarnsAtMostOnce)
{
    engine::Log::SetEcho(false);
    engine::Log::ResetCounts();
    const MinMaxPair inverted(9, 3);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(inverted.RandomValue(), 9);
    // Once per run: an earlier test may already have used up the warning.
    EXPECT_LE(engine::Log::Count(engine::LogLevel::WARNING), 1u);
    engine::Log::SetEcho(true);
}

TEST(MinMaxPair, ClampKeepsValueInClosedRange)
{
    const MinMaxPair pair(3, 6);
    const int cases[][2] = {{1, 3}, {3, 3}, {4, 4}, {6, 6}, {9, 6}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(pair.Clamp(value), expected) << "value " << value;
}

} // namespace
