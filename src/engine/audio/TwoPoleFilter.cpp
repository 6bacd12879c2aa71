/*
 * Runs a state-variable filter in place over interleaved samples. SetCutoff turns a frequency into
 * three coefficients, Process picks the loop for the mode and channel count, and that loop carries
 * two integrator values per channel from one call to the next. Until SetCutoff has run the
 * coefficients are zero, so low-pass gives silence and high-pass returns its input.
 */
#include "engine/audio/TwoPoleFilter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine
{

TwoPoleFilter::TwoPoleFilter(FilterMode mode, int sampleRate, int channels, float resonance)
    : m_mode(mode), m_sampleRate(static_cast<float>(sampleRate)),
      m_channels(static_cast<std::size_t>(channels)), m_k(1.0f / std::max(resonance, 0.1f))
{
    // Process treats every count but 1 as stereo, and the state arrays have room for two channels.
    assert((channels == 1 || channels == 2) && "a filter runs over mono or stereo");
}

void TwoPoleFilter::SetCutoff(float hz)
{
    // The tangent below grows without bound towards half the sample rate; at 48000 Hz the cap is
    // 21600 Hz.
    hz = std::min(hz, 0.45f * m_sampleRate);
    const float g = std::tan(std::numbers::pi_v<float> * hz / m_sampleRate);
    m_a1 = 1.0f / (1.0f + g * (g + m_k));
    m_a2 = g * m_a1;
    m_a3 = g * m_a2;
}

void TwoPoleFilter::Process(float* samples, std::size_t frames)
{
    // One instance per mode and channel count keeps those choices out of the per-sample loop.
    if (m_mode == FilterMode::LOW)
        m_channels == 1 ? _process<FilterMode::LOW, 1>(samples, frames)
                        : _process<FilterMode::LOW, 2>(samples, frames);
    else
        m_channels == 1 ? _process<FilterMode::HIGH, 1>(samples, frames)
                        : _process<FilterMode::HIGH, 2>(samples, frames);
}

template <FilterMode M, std::size_t C> void TwoPoleFilter::_process(float* samples, std::size_t frames)
{
    // Locals, because writes through samples could alias the float members; the state is copied
    // back after the loop.
    float ic1[C], ic2[C];
    std::copy_n(m_ic1, C, ic1);
    std::copy_n(m_ic2, C, ic2);
    const float a1 = m_a1, a2 = m_a2, a3 = m_a3, k = m_k;
    for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < C; ++c)
        {
            float& sample = samples[f * C + c];
            const float v3 = sample - ic2[c];
            const float v1 = a1 * ic1[c] + a2 * v3;
            const float v2 = ic2[c] + a2 * ic1[c] + a3 * v3;
            ic1[c] = 2.0f * v1 - ic1[c];
            ic2[c] = 2.0f * v2 - ic2[c];
            if constexpr (M == FilterMode::LOW)
                sample = v2;
            else
                sample = sample - k * v1 - v2;
        }
    std::copy_n(ic1, C, m_ic1);
    std::copy_n(ic2, C, m_ic2);
}

} // namespace engine
