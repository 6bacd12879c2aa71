#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace
{

// The game's draws are its own, so that the page's standard library plays the same run;
// on the desktop they must stay the draws of GCC's library, or every seeded run, balance
// table and recorded replay would change.
TEST(Random, DrawsAsGccsDistributionsDoForTheSameSeed)
{
    struct IntRange
    {
        int Min, Max;
    };
    const IntRange ints[] = {
        {0, 2}, {0, 10}, {-5, 5}, {3, 1000003}, {INT_MIN / 2, INT_MAX / 2}, {INT_MIN, INT_MAX}};
    struct FloatRange
    {
        float Min, Max;
    };
    const FloatRange floats[] = {{0.0f, 1.0f}, {-1.0f, 1.0f}, {2.5f, 90.0f}, {-1e6f, 1e-3f}};
    for (const std::uint64_t seed : {1ull, 42ull, 0xdeadbeefull})
    {
        engine::Random::Seed(seed);
        std::mt19937_64 reference(seed);
        for (int round = 0; round < 200; ++round)
        {
            for (const IntRange& r : ints)
                ASSERT_EQ(engine::Random::Range(r.Min, r.Max),
                          std::uniform_int_distribution<int>(r.Min, r.Max - 1)(reference))
                    << "seed " << seed << ", [" << r.Min << ", " << r.Max << ")";
            for (const FloatRange& r : floats)
            {
                const float upper = std::nextafter(r.Max, r.Max + 1.0f);
                const float expected =
                    std::min(std::uniform_real_distribution<float>(r.Min, upper)(reference), r.Max);
                ASSERT_EQ(engine::Random::Range(r.Min, r.Max), expected)
                    << "seed " << seed << ", [" << r.Min << ", " << r.Max << "]";
            }
        }
    }
}

TEST(Random, StaysInsideItsRangeAtTheEdges)
{
    engine::Random::Seed(7);
    for (int i = 0; i < 1000; ++i)
    {
        EXPECT_EQ(engine::Random::Range(4, 5), 4);
        EXPECT_EQ(engine::Random::Range(9, 9), 9); // an empty range gives its start
        const int wide = engine::Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        const float f = engine::Random::Range(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
    }
}

} // namespace
