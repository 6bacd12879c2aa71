/*
 * Feeds the same frame times to a vector and to the histogram, so the exact percentile and the
 * histogram's answer differ only by the histogram's own rounding. Further tests cover an empty
 * histogram, times at the far ends of its scale, and the summary line. That line is compared
 * character for character, so changing a field's order, name or number of digits fails here.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Takes its own copy because nth_element reorders it. The index is clamped to the last element:
// with 1000 values, 0.5 gives index 500, while 1.0 gives 1000 and becomes 999. The list must not
// be empty, since size() - 1 would wrap.
double _exactPercentile(std::vector<double> values, double fraction)
{
    const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

// Frame times of typical shapes: even, long-tailed, a few stalls, all alike.
struct TimedRun
{
    const char* Name;
    int Frames;
    std::function<double(int)> Time; // ms of frame i
};

TEST(FrameStatsTest, PercentilesStayWithinAQuarterPercentOfEveryFrameKept)
{
    const TimedRun runs[] = {
        {"even", 1000, [](int i) { return 0.2 + 0.001 * i; }},
        {"long tail", 5000, [](int i) { return 0.05 * std::exp((i % 97) / 20.0); }},
        {"stalls", 3000, [](int i) { return i % 500 == 0 ? 120.0 : 1.4 + 0.0001 * (i % 13); }},
        {"alike", 100, [](int) { return 0.412; }},
    };
    for (const TimedRun& run : runs)
    {
        app::FrameStats::Histogram histogram;
        std::vector<double> times;
        for (int i = 0; i < run.Frames; ++i)
        {
            times.push_back(run.Time(i));
            histogram.Add(times.back());
        }
        for (double fraction : {0.0, 0.5, 0.99, 1.0})
        {
            const double exact = _exactPercentile(times, fraction);
            // The tolerance is relative, so a 120 ms stall may be off by 0.312 ms.
            EXPECT_NEAR(histogram.Percentile(fraction), exact, exact * 0.0026)
                << run.Name << " at " << fraction;
        }
    }
}

TEST(FrameStatsTest, TimesOutsideTheScaleAreKeptAtItsEnds)
{
    app::FrameStats::Histogram histogram;
    EXPECT_EQ(histogram.Percentile(0.5), 0.0);
    histogram.Add(0.0);
    histogram.Add(1e9);
    EXPECT_EQ(histogram.Count(), 2u);
    EXPECT_EQ(histogram.Percentile(0.0), 0.0);
    EXPECT_EQ(histogram.Percentile(1.0), 1e9);
}

TEST(FrameStatsTest, TheEndLineKeepsItsFormat)
{
    app::FrameStats stats;
    for (int i = 0; i < 600; ++i)
        stats.Add(0.5, 2.0);
    EXPECT_EQ(stats.Line(10000),
              "stress: frames=600 objects=10000 update_median_ms=0.500 update_p99_ms=0.500 "
              "render_median_ms=2.000 render_p99_ms=2.000");
}

} // namespace
