// Measures of a sample buffer that tell whether a loop clicks: the largest jump between
// neighbouring frames inside it, and the jump from its last frame back to its first,
// which is what a player hears each time the loop restarts.
#pragma once

#include "engine/audio/SampleBuffer.h"

#include <algorithm>
#include <cmath>

namespace support
{

inline float LargestStep(const engine::SampleBuffer& b)
{
    const std::size_t channels = static_cast<std::size_t>(b.Channels);
    float step = 0.0f;
    for (std::size_t i = channels; i < b.Samples.size(); ++i)
        step = std::max(step, std::fabs(b.Samples[i] - b.Samples[i - channels]));
    return step;
}

inline float SeamStep(const engine::SampleBuffer& b)
{
    const std::size_t channels = static_cast<std::size_t>(b.Channels);
    float step = 0.0f;
    for (std::size_t c = 0; c < channels; ++c)
        step = std::max(step, std::fabs(b.Samples[c] - b.Samples[b.Samples.size() - channels + c]));
    return step;
}

} // namespace support
