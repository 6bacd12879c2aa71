/*
 * Runs samples through two ring buffers, each one delay long and sharing one index, so a slot
 * holds the sound of exactly one delay ago until it is overwritten.
 */
#include "engine/audio/EchoLine.h"

#include <algorithm>
#include <cmath>

namespace engine
{

EchoLine::EchoLine(int sampleRate, int channels, float delaySeconds, float feedback, float mix)
    : m_feedback(std::clamp(feedback, 0.0f, 0.9f)), m_mix(mix)
{
    // Rounded in frames before multiplying, so channels stay aligned: 0.25 s at 44100 Hz stereo is
    // 11025 frames, or 22050 samples.
    const std::size_t delay =
        static_cast<std::size_t>(std::lround(delaySeconds * static_cast<float>(sampleRate))) *
        static_cast<std::size_t>(channels);
    m_dry.assign(delay, 0.0f);
    m_wet.assign(delay, 0.0f);
}

void EchoLine::Process(float* samples, std::size_t count)
{
    const std::size_t delay = m_dry.size();
    if (delay == 0)
        return;
    // wet[i] = dry[i - delay] + feedback · wet[i - delay], nothing for the first delay:
    // every repeat quieter than the last.
    for (std::size_t i = 0; i < count; ++i)
    {
        // Read before the slot is overwritten. With feedback 0.5, a single 1 comes back as 1, 0.5,
        // 0.25.
        const float wet = m_seen >= delay ? m_dry[m_at] + m_feedback * m_wet[m_at] : 0.0f;
        m_dry[m_at] = samples[i];
        m_wet[m_at] = wet;
        samples[i] += m_mix * wet;
        m_seen = std::min(m_seen + 1, delay);
        if (++m_at == delay)
            m_at = 0;
    }
}

void EchoLine::Clear()
{
    std::fill(m_dry.begin(), m_dry.end(), 0.0f);
    std::fill(m_wet.begin(), m_wet.end(), 0.0f);
    m_at = 0;
    m_seen = 0;
}

} // namespace engine
