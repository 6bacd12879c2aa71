// A two-pole (12 dB per octave) low- or high-pass filter over interleaved mono or stereo
// samples, keeping its state between calls: a sound filtered in pieces gives the very
// samples it gives filtered whole. A state-variable filter in its trapezoidal (zero-delay
// feedback) form, stable while the cutoff moves, which swept explosions and whooshes need.
#pragma once

#include <cstddef>

namespace engine
{

enum class FilterMode
{
    LOW,
    HIGH
};

class TwoPoleFilter
{
public:
    // resonance is the filter's Q (0.707 flat, higher rings at the cutoff; at least 0.1).
    // Set a cutoff before the first Process.
    TwoPoleFilter(FilterMode mode, int sampleRate, int channels, float resonance = 0.707f);

    // The cutoff in Hz from the next sample on, held below 0.45 × the sample rate.
    void SetCutoff(float hz);
    // Filters `frames` frames in place.
    void Process(float* samples, std::size_t frames);

private:
    template <FilterMode M, std::size_t C> void _process(float* samples, std::size_t frames);

    FilterMode m_mode;
    float m_sampleRate;
    std::size_t m_channels;
    float m_k; // damping: 1 / Q
    float m_a1 = 0.0f, m_a2 = 0.0f, m_a3 = 0.0f;
    float m_ic1[2] = {}, m_ic2[2] = {}; // the two integrators, per channel
};

} // namespace engine
