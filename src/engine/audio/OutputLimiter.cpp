#include "engine/audio/OutputLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine
{

OutputLimiter::OutputLimiter(int sampleRate)
    : m_recovery(1.0f - std::exp(-1.0f / (RELEASE * static_cast<float>(std::max(sampleRate, 1)))))
{
}

void OutputLimiter::Process(float* samples, std::size_t frames, int channels)
{
    const std::size_t width = static_cast<std::size_t>(channels);
    for (std::size_t f = 0; f < frames; ++f)
    {
        float* frame = samples + f * width;
        float peak = 0.0f;
        for (std::size_t c = 0; c < width; ++c)
            peak = std::max(peak, std::fabs(frame[c]));
        // Down at once to just fit this frame; back up slowly, so the music under a
        // blast dips smoothly rather than pumping.
        m_gain += (1.0f - m_gain) * m_recovery;
        if (peak * m_gain > CEILING)
            m_gain = CEILING / peak;
        for (std::size_t c = 0; c < width; ++c)
            frame[c] *= m_gain;
    }
}

} // namespace engine
