#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace app
{
namespace
{
double _percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()));
    std::nth_element(values.begin(), values.begin() + index, values.end());
    return values[index];
}
} // namespace

FrameStats::FrameStats(std::size_t expectedFrames)
{
    m_update.reserve(expectedFrames);
    m_render.reserve(expectedFrames);
}

void FrameStats::Add(double updateMs, double renderMs)
{
    m_update.push_back(updateMs);
    m_render.push_back(renderMs);
}

std::string FrameStats::Line(std::size_t objects) const
{
    char line[256];
    std::snprintf(line, sizeof(line),
                  "stress: frames=%zu objects=%zu update_median_ms=%.3f update_p99_ms=%.3f "
                  "render_median_ms=%.3f render_p99_ms=%.3f",
                  m_update.size(), objects, _percentile(m_update, 0.5), _percentile(m_update, 0.99),
                  _percentile(m_render, 0.5), _percentile(m_render, 0.99));
    return line;
}

} // namespace app
