// Keeps the mixed output inside full scale. The mixer adds every voice in 32-bit float,
// so a blast over the music can sum past 1; the limiter turns the gain down at once on
// such a peak and lets it recover over RELEASE seconds, instead of letting it clip.
// Quiet sound passes through unchanged. Runs on the mixer's thread.
#pragma once

#include <cstddef>

namespace engine
{

class OutputLimiter
{
public:
    static constexpr float CEILING = 0.98f; // largest sample let out, just under 0 dBFS
    static constexpr float RELEASE = 0.08f; // seconds for the gain to recover most of the way

    explicit OutputLimiter(int sampleRate);

    // Limits interleaved samples in place: frames × channels values.
    void Process(float* samples, std::size_t frames, int channels);
    // The gain being applied now, 0..1 (1: nothing is being limited).
    float Gain() const { return m_gain; }

private:
    float m_gain = 1.0f;
    float m_recovery; // fraction of the way back to 1 per frame
};

} // namespace engine
