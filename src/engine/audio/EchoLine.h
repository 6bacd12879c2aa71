// A feedback echo over interleaved samples that keeps its delay line between calls: a
// sound echoed in pieces gives the very samples it gives echoed whole. Repeats every
// delay, each `feedback` of the last, added to the sound at `mix`.
#pragma once

#include <cstddef>
#include <vector>

namespace engine
{

class EchoLine
{
public:
    // A delay of delaySeconds, rounded to whole frames, for `channels` interleaved
    // channels; feedback 0..0.9 (clamped), mix 0..1.
    EchoLine(int sampleRate, int channels, float delaySeconds, float feedback, float mix);

    // The delay in samples (frames × channels); 0 echoes nothing.
    std::size_t DelaySamples() const { return m_dry.size(); }
    // Adds the echo to `count` samples in place (count: frames × channels).
    void Process(float* samples, std::size_t count);
    // Forgets everything heard, as if new (keeping its memory).
    void Clear();

private:
    std::vector<float> m_dry; // the last delay's worth of sound, as it came in
    std::vector<float> m_wet; // and of echo
    std::size_t m_at = 0;     // where the next sample goes in both
    std::size_t m_seen = 0;   // samples processed, up to one delay's worth
    float m_feedback;
    float m_mix;
};

} // namespace engine
