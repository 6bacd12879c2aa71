#include "engine/audio/NoteVoice.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine
{
namespace
{
constexpr int M_SINE_SIZE = 2048;
constexpr float M_TWO_PI = 2.0f * std::numbers::pi_v<float>;

// One sine period for table look-up: far cheaper than std::sin per sample, and its
// error (below -100 dB with linear interpolation) is inaudible.
const std::array<float, M_SINE_SIZE + 1>& _sineTable()
{
    static const auto table = [] {
        std::array<float, M_SINE_SIZE + 1> values{};
        for (int i = 0; i <= M_SINE_SIZE; ++i)
            values[static_cast<std::size_t>(i)] = std::sin(M_TWO_PI * static_cast<float>(i) / M_SINE_SIZE);
        return values;
    }();
    return table;
}

// sin(2π·phase) for a phase in [0, 1).
float _sine(const std::array<float, M_SINE_SIZE + 1>& table, float phase)
{
    const float position = phase * M_SINE_SIZE;
    const int index = static_cast<int>(position);
    const float fraction = position - static_cast<float>(index);
    const float a = table[static_cast<std::size_t>(index)];
    return a + (table[static_cast<std::size_t>(index) + 1] - a) * fraction;
}

// The fractional part, for any phase (a cast instead of std::floor: this runs per sample).
float _wrap(float phase)
{
    int whole = static_cast<int>(phase);
    if (phase < static_cast<float>(whole))
        --whole;
    return phase - static_cast<float>(whole);
}

// Polynomial band-limited step: rounds off a jump at phase 0 over one sample either side,
// which takes most of the aliasing out of saw and square waves.
float _polyBlep(float phase, float step)
{
    if (phase < step)
    {
        const float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step)
    {
        const float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Envelope level at t seconds into a note released at `hold`.
float _envelope(const Envelope& env, float hold, float t)
{
    const auto held = [&env](float at) {
        if (at < env.Attack)
            return at / env.Attack;
        const float intoDecay = at - env.Attack;
        if (intoDecay < env.Decay)
        {
            const float left = 1.0f - intoDecay / env.Decay;
            return env.Sustain + (1.0f - env.Sustain) * left * left;
        }
        return env.Sustain;
    };
    if (t < hold)
        return held(t);
    if (env.Release <= 0.0f)
        return 0.0f;
    const float left = 1.0f - (t - hold) / env.Release;
    return left > 0.0f ? held(hold) * left * left : 0.0f;
}

} // namespace

template <Wave W> void NoteVoice::_oscillate(Oscillator& osc, Synth& synth, float* out, std::size_t count)
{
    const auto& table = _sineTable();
    for (std::size_t i = 0; i < count; ++i)
    {
        float hz = osc.Frequency;
        if (osc.VibratoDepth != 0.0f)
        {
            hz *= 1.0f + osc.VibratoDepth * _sine(table, osc.VibratoPhase);
            osc.VibratoPhase = _wrap(osc.VibratoPhase + osc.VibratoStep);
        }
        const float step = std::min(hz * osc.SecondsPerFrame, 1.0f);
        float p = osc.Phase;
        if (osc.FmRatio > 0.0f)
        {
            p = _wrap(p + osc.FmIndex * _sine(table, osc.ModPhase));
            osc.ModPhase = _wrap(osc.ModPhase + step * osc.FmRatio);
            osc.FmIndex *= osc.FmFall;
        }

        if constexpr (W == Wave::SINE)
            out[i] = _sine(table, p);
        else if constexpr (W == Wave::SQUARE)
            out[i] = (p < osc.PulseWidth ? 1.0f : -1.0f) + _polyBlep(p, step) -
                     _polyBlep(_wrap(p + 1.0f - osc.PulseWidth), step);
        else if constexpr (W == Wave::SAW)
        {
            const float shifted = p < 0.5f ? p + 0.5f : p - 0.5f; // starts at 0, not at a jump
            out[i] = 2.0f * shifted - 1.0f - _polyBlep(shifted, step);
        }
        else if constexpr (W == Wave::TRIANGLE)
            out[i] = 1.0f - 4.0f * std::fabs(_wrap(p + 0.25f) - 0.5f);
        else
            out[i] = osc.NoiseFrom + (osc.NoiseTo - osc.NoiseFrom) * p;

        osc.Phase += step;
        if (osc.Phase >= 1.0f)
        {
            osc.Phase = _wrap(osc.Phase);
            if constexpr (W == Wave::NOISE)
            {
                osc.NoiseFrom = osc.NoiseTo;
                osc.NoiseTo = synth.NextNoise();
            }
        }
        if (osc.Frame++ < osc.GlideFrames)
            osc.Frequency *= osc.Glide;
    }
}

NoteVoice::NoteVoice(Synth& synth, const Note& note, int channels)
    : m_synth(&synth), m_shape(note.Shape), m_gainAtPeak(note.Gain), m_envelope(note.Env), m_hold(note.Hold),
      m_channels(static_cast<std::size_t>(channels)), m_length(synth.Frames(note.Hold + note.Env.Release))
{
    assert((channels == 1 || channels == 2) && "a note plays into mono or stereo");
    if (channels == 2)
        Synth::PanGains(note.Pan, m_left, m_right);
    const float rate = static_cast<float>(synth.SampleRate());
    m_osc.Frequency = note.Frequency;
    m_osc.GlideFrames = std::max<std::size_t>(synth.Frames(note.Hold), 1);
    if (note.EndFrequency > 0.0f && note.Frequency > 0.0f)
        m_osc.Glide =
            std::pow(note.EndFrequency / note.Frequency, 1.0f / static_cast<float>(m_osc.GlideFrames));
    m_osc.SecondsPerFrame = 1.0f / rate;
    m_osc.VibratoDepth = note.VibratoCents * std::numbers::ln2_v<float> / 1200.0f;
    m_osc.VibratoStep = note.VibratoHz / rate;
    m_osc.FmRatio = note.FmRatio;
    m_osc.FmIndex = note.FmIndex / M_TWO_PI; // in periods of phase
    m_osc.FmFall = note.FmDecay > 0.0f ? std::exp(-1.0f / (note.FmDecay * rate)) : 1.0f;
    m_osc.PulseWidth = std::clamp(note.PulseWidth, 0.05f, 0.95f);
    // Every note takes the first two points of a noise line, whatever its shape (Synth::Pass
    // takes the same two).
    m_osc.NoiseFrom = synth.NextNoise();
    m_osc.NoiseTo = synth.NextNoise();
}

void NoteVoice::AddTo(float* target, std::size_t frames)
{
    while (frames > 0 && !Done())
    {
        if (m_blockUsed == m_blockFrames)
            _nextBlock();
        const std::size_t count = std::min(m_blockFrames - m_blockUsed, frames);
        const float* block = m_block.data() + m_blockUsed;
        float gain = m_gain;
        if (m_channels == 1)
            for (std::size_t i = 0; i < count; ++i, gain += m_gainStep)
                target[i] += block[i] * gain;
        else
            for (std::size_t i = 0; i < count; ++i, gain += m_gainStep)
            {
                target[2 * i] += block[i] * gain * m_left;
                target[2 * i + 1] += block[i] * gain * m_right;
            }
        m_gain = gain;
        m_blockUsed += count;
        m_done += count;
        target += count * m_channels;
        frames -= count;
    }
}

void NoteVoice::_nextBlock()
{
    // The oscillator runs a block at a time into a small buffer; the envelope is exact at
    // each block's ends and straight in between (a block is well under a millisecond, far
    // shorter than any envelope segment).
    const std::size_t count = std::min(M_BLOCK, m_length - m_done);
    switch (m_shape)
    {
    case Wave::SINE:
        _oscillate<Wave::SINE>(m_osc, *m_synth, m_block.data(), count);
        break;
    case Wave::SQUARE:
        _oscillate<Wave::SQUARE>(m_osc, *m_synth, m_block.data(), count);
        break;
    case Wave::SAW:
        _oscillate<Wave::SAW>(m_osc, *m_synth, m_block.data(), count);
        break;
    case Wave::TRIANGLE:
        _oscillate<Wave::TRIANGLE>(m_osc, *m_synth, m_block.data(), count);
        break;
    case Wave::NOISE:
        _oscillate<Wave::NOISE>(m_osc, *m_synth, m_block.data(), count);
        break;
    }
    const float secondsPerFrame = m_osc.SecondsPerFrame;
    m_gain = m_gainAtPeak * _envelope(m_envelope, m_hold, static_cast<float>(m_done) * secondsPerFrame);
    const float until =
        m_gainAtPeak * _envelope(m_envelope, m_hold, static_cast<float>(m_done + count) * secondsPerFrame);
    m_gainStep = (until - m_gain) / static_cast<float>(count);
    m_blockFrames = count;
    m_blockUsed = 0;
}

} // namespace engine
