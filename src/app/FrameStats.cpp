/*
 * Turns each frame's update and render times into log-scale bucket counts, then walks those counts
 * to estimate percentiles for one summary line. Memory stays fixed however many frames are added.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app
{

std::size_t FrameStats::Histogram::_bucket(double ms)
{
    const double clamped = std::clamp(ms, MIN_MS, MAX_MS);
    // Equal time ratios span equal bucket counts: 1 ms gives ln(10000) / ln(1.005), about 1846.7,
    // so bucket 1846.
    const auto bucket = static_cast<std::size_t>(std::log(clamped / MIN_MS) / std::log(BUCKET_RATIO));
    return std::min(bucket, M_BUCKETS - 1);
}

void FrameStats::Histogram::Add(double ms)
{
    ++m_buckets[_bucket(ms)];
    // The extremes keep the unclamped time, and the first frame replaces the initial zeros, so
    // m_count must rise only afterwards.
    m_min = m_count == 0 ? ms : std::min(m_min, ms);
    m_max = m_count == 0 ? ms : std::max(m_max, ms);
    ++m_count;
}

double FrameStats::Histogram::Percentile(double fraction) const
{
    if (m_count == 0)
        return 0.0;
    // The frame at this rank once sorted (as an nth_element over every frame would pick).
    const std::size_t rank =
        std::min(m_count - 1, static_cast<std::size_t>(fraction * static_cast<double>(m_count)));
    if (rank == 0)
        return m_min; // the ends are known exactly
    if (rank == m_count - 1)
        return m_max;
    std::size_t seen = 0;
    std::size_t bucket = 0;
    for (; bucket + 1 < M_BUCKETS; ++bucket)
    {
        seen += m_buckets[bucket];
        // Rank counts from zero, hence the strict comparison: with bucket counts 3 and 2, rank 3
        // lies in the second.
        if (seen > rank)
            break;
    }
    // The bucket's middle on the log scale, within the times actually seen.
    const double middle = MIN_MS * std::pow(BUCKET_RATIO, static_cast<double>(bucket) + 0.5);
    // Without the clamp, a bucket's middle could fall outside the recorded times.
    return std::clamp(middle, m_min, m_max);
}

void FrameStats::Add(double updateMs, double renderMs)
{
    m_update.Add(updateMs);
    m_render.Add(renderMs);
}

std::string FrameStats::Line(std::size_t objects) const
{
    char line[256];
    std::snprintf(line, sizeof(line),
                  "stress: frames=%zu objects=%zu update_median_ms=%.3f update_p99_ms=%.3f "
                  "render_median_ms=%.3f render_p99_ms=%.3f",
                  m_update.Count(), objects, m_update.Percentile(0.5), m_update.Percentile(0.99),
                  m_render.Percentile(0.5), m_render.Percentile(0.99));
    return line;
}

} // namespace app
