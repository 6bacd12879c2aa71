// CPU time per frame of the update (everything but drawing) and of the render, kept for
// every frame of a run so that the end-of-run line can give the median and the 99th
// percentile.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace app
{

class FrameStats
{
public:
    explicit FrameStats(std::size_t expectedFrames);
    void Add(double updateMs, double renderMs);
    std::size_t Frames() const { return m_update.size(); }
    // "frames=600 objects=10000 update_median_ms=0.412 update_p99_ms=0.530 render_..."
    std::string Line(std::size_t objects) const;

private:
    std::vector<double> m_update;
    std::vector<double> m_render;
};

} // namespace app
