// CPU time per frame of the update (everything but drawing) and of the render, gathered
// into fixed log-scale histograms, so that the end-of-run line can give the median and the
// 99th percentile of a run of any length in the same 34 KB.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace app
{

class FrameStats
{
public:
    void Add(double updateMs, double renderMs);
    std::size_t Frames() const { return m_update.Count(); }
    // "stress: frames=600 objects=10000 update_median_ms=0.412 update_p99_ms=0.530 render_..."
    std::string Line(std::size_t objects) const;

    // Times of one kind. A percentile is read to within half a bucket (0.25%) of the
    // time it would be with every frame kept, never outside the times seen; the fastest
    // and the slowest frame exactly.
    class Histogram
    {
    public:
        void Add(double ms);
        std::size_t Count() const { return m_count; }
        // The time below which `fraction` (0..1) of the frames lie; 0 with no frames.
        double Percentile(double fraction) const;

        static constexpr double MIN_MS = 1e-4;        // anything faster counts as this
        static constexpr double MAX_MS = 1e5;         // anything slower counts as this
        static constexpr double BUCKET_RATIO = 1.005; // each bucket this much wider than the last

    private:
        static std::size_t _bucket(double ms);

        static constexpr std::size_t M_BUCKETS = 4200; // covers MIN_MS..MAX_MS at BUCKET_RATIO
        std::array<std::uint32_t, M_BUCKETS> m_buckets{};
        std::size_t m_count = 0;
        double m_min = 0.0;
        double m_max = 0.0;
    };

private:
    Histogram m_update;
    Histogram m_render;
};

} // namespace app
