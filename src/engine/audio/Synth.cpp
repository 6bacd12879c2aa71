#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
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
    static const auto table = []
    {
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

// A rational stand-in for tanh: within 2 % of it, smooth, and reaching exactly ±1 at ±3,
// at a fraction of the cost over a whole song.
float _softClip(float x)
{
    x = std::clamp(x, -3.0f, 3.0f);
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Envelope level at t seconds into a note released at `hold`.
float _envelope(const Envelope& env, float hold, float t)
{
    const auto held = [&env](float at)
    {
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

// The running state of one note's oscillator.
struct Oscillator
{
    float Frequency = 440.0f;    // Hz now
    float Glide = 1.0f;          // frequency factor per frame until the release
    std::size_t GlideFrames = 1; // frames of the glide
    std::size_t Frame = 0;       // frames rendered so far
    float SecondsPerFrame = 0.0f;
    float Phase = 0.0f; // in periods, 0..1
    float ModPhase = 0.0f;
    float VibratoPhase = 0.0f;
    float VibratoDepth = 0.0f; // natural log of the frequency factor at the wobble's peak
    float VibratoStep = 0.0f;  // periods of the wobble per frame
    float FmRatio = 0.0f;
    float FmIndex = 0.0f; // in periods of phase
    float FmFall = 1.0f;  // factor on the depth per frame
    float PulseWidth = 0.5f;
    float NoiseFrom = 0.0f; // the noise line's current segment
    float NoiseTo = 0.0f;
};

constexpr std::size_t M_BLOCK = 32; // frames rendered at a time

// Writes `count` raw oscillator values (no envelope) into out. One instance per wave, so
// that the choice of wave is not made again for every sample.
template <Wave W> void _oscillate(Oscillator& osc, Synth& synth, float* out, std::size_t count)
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

enum class FilterMode
{
    LOW,
    HIGH
};

// State-variable filter in its trapezoidal (zero-delay feedback) form: stable while
// the cutoff moves, which the swept explosions and whooshes need. One instance per mode
// and channel count keeps those choices out of the per-sample loop.
template <FilterMode M, std::size_t C>
void _filterChannels(SampleBuffer& buffer, float cutoffHz, float endHz, float k)
{
    constexpr std::size_t M_COEFFICIENT_STEP = 32; // frames between cutoff updates of a glide
    const std::size_t frames = buffer.Frames();
    const float nyquistGuard = 0.45f * static_cast<float>(buffer.SampleRate);
    const bool glides = endHz != cutoffHz;
    float ic1[C] = {};
    float ic2[C] = {};
    float a1 = 0, a2 = 0, a3 = 0;
    float* samples = buffer.Samples.data();
    for (std::size_t frame = 0; frame < frames; frame += M_COEFFICIENT_STEP)
    {
        if (frame == 0 || glides)
        {
            const float along = static_cast<float>(frame) / static_cast<float>(frames);
            const float hz = std::min(cutoffHz * std::pow(endHz / cutoffHz, along), nyquistGuard);
            const float g = std::tan(std::numbers::pi_v<float> * hz / static_cast<float>(buffer.SampleRate));
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const std::size_t end = std::min(frame + M_COEFFICIENT_STEP, frames);
        for (std::size_t f = frame; f < end; ++f)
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
    }
}

template <FilterMode M> void _filter(SampleBuffer& buffer, float cutoffHz, float endCutoffHz, float resonance)
{
    if (buffer.Frames() == 0 || cutoffHz <= 0.0f)
        return;
    assert((buffer.Channels == 1 || buffer.Channels == 2) && "a buffer is mono or stereo");
    const float endHz = endCutoffHz > 0.0f ? endCutoffHz : cutoffHz;
    const float k = 1.0f / std::max(resonance, 0.1f);
    if (buffer.Channels == 1)
        _filterChannels<M, 1>(buffer, cutoffHz, endHz, k);
    else
        _filterChannels<M, 2>(buffer, cutoffHz, endHz, k);
}

// Equal-power gains of a pan position -1..1.
void _panGains(float pan, float& left, float& right)
{
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    left = std::cos(angle) * std::numbers::sqrt2_v<float>;
    right = std::sin(angle) * std::numbers::sqrt2_v<float>;
}

} // namespace

Synth::Synth(int sampleRate, std::uint32_t seed) : m_sampleRate(sampleRate), m_noiseState(seed ? seed : 1)
{
    assert(sampleRate > 0 && "Synth needs a positive sample rate");
}

std::size_t Synth::Frames(float seconds) const
{
    return seconds > 0.0f ? static_cast<std::size_t>(std::lround(seconds * static_cast<float>(m_sampleRate)))
                          : 0;
}

SampleBuffer Synth::Silence(float seconds, int channels) const
{
    assert((channels == 1 || channels == 2) && "a buffer is mono or stereo");
    SampleBuffer buffer{m_sampleRate, channels, {}};
    buffer.Samples.assign(Frames(seconds) * static_cast<std::size_t>(channels), 0.0f);
    return buffer;
}

float Synth::NextNoise()
{
    // xorshift32: fast, and the same sequence on every platform.
    m_noiseState ^= m_noiseState << 13;
    m_noiseState ^= m_noiseState >> 17;
    m_noiseState ^= m_noiseState << 5;
    return static_cast<float>(m_noiseState) * (2.0f / 4294967295.0f) - 1.0f;
}

void Synth::Pass([[maybe_unused]] const Note& note)
{
    assert(note.Shape != Wave::NOISE && "a noise note takes more of the generator the longer it rings");
    NextNoise();
    NextNoise();
}

void Synth::Add(SampleBuffer& out, float start, const Note& note)
{
    assert(out.SampleRate == m_sampleRate && "a note is added into a buffer of the synth's rate");
    assert((out.Channels == 1 || out.Channels == 2) && "a buffer is mono or stereo");
    const float rate = static_cast<float>(m_sampleRate);
    const std::size_t first = Frames(start);
    const std::size_t length = Frames(note.Hold + note.Env.Release);
    const std::size_t channels = static_cast<std::size_t>(out.Channels);
    if (out.Frames() < first + length)
        out.Samples.resize((first + length) * channels, 0.0f);

    float left = 1.0f, right = 1.0f;
    if (channels == 2)
        _panGains(note.Pan, left, right);

    Oscillator osc;
    osc.Frequency = note.Frequency;
    osc.GlideFrames = std::max<std::size_t>(Frames(note.Hold), 1);
    if (note.EndFrequency > 0.0f && note.Frequency > 0.0f)
        osc.Glide = std::pow(note.EndFrequency / note.Frequency, 1.0f / static_cast<float>(osc.GlideFrames));
    osc.SecondsPerFrame = 1.0f / rate;
    osc.VibratoDepth = note.VibratoCents * std::numbers::ln2_v<float> / 1200.0f;
    osc.VibratoStep = note.VibratoHz / rate;
    osc.FmRatio = note.FmRatio;
    osc.FmIndex = note.FmIndex / M_TWO_PI; // in periods of phase
    osc.FmFall = note.FmDecay > 0.0f ? std::exp(-1.0f / (note.FmDecay * rate)) : 1.0f;
    osc.PulseWidth = std::clamp(note.PulseWidth, 0.05f, 0.95f);
    // Every note takes the first two points of a noise line, whatever its shape (Pass
    // takes the same two).
    osc.NoiseFrom = NextNoise();
    osc.NoiseTo = NextNoise();

    // Rendered a block at a time: the oscillator into a small buffer, then the envelope,
    // exact at each block's ends and straight in between (a block is well under a
    // millisecond, far shorter than any envelope segment), as it is added into out.
    std::array<float, M_BLOCK> block{};
    for (std::size_t n = 0; n < length; n += M_BLOCK)
    {
        const std::size_t count = std::min(M_BLOCK, length - n);
        switch (note.Shape)
        {
        case Wave::SINE: _oscillate<Wave::SINE>(osc, *this, block.data(), count); break;
        case Wave::SQUARE: _oscillate<Wave::SQUARE>(osc, *this, block.data(), count); break;
        case Wave::SAW: _oscillate<Wave::SAW>(osc, *this, block.data(), count); break;
        case Wave::TRIANGLE: _oscillate<Wave::TRIANGLE>(osc, *this, block.data(), count); break;
        case Wave::NOISE: _oscillate<Wave::NOISE>(osc, *this, block.data(), count); break;
        }
        float gain = note.Gain * _envelope(note.Env, note.Hold, static_cast<float>(n) * osc.SecondsPerFrame);
        const float until =
            note.Gain * _envelope(note.Env, note.Hold, static_cast<float>(n + count) * osc.SecondsPerFrame);
        const float gainStep = (until - gain) / static_cast<float>(count);
        float* target = &out.Samples[(first + n) * channels];
        if (channels == 1)
            for (std::size_t i = 0; i < count; ++i, gain += gainStep)
                target[i] += block[i] * gain;
        else
            for (std::size_t i = 0; i < count; ++i, gain += gainStep)
            {
                target[2 * i] += block[i] * gain * left;
                target[2 * i + 1] += block[i] * gain * right;
            }
    }
}

SampleBuffer Synth::Render(const Note& note)
{
    SampleBuffer buffer{m_sampleRate, 1, {}};
    Add(buffer, 0.0f, note);
    return buffer;
}

float Synth::MidiToHz(float midi)
{
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

void Synth::LowPass(SampleBuffer& buffer, float cutoffHz, float endCutoffHz, float resonance)
{
    _filter<FilterMode::LOW>(buffer, cutoffHz, endCutoffHz, resonance);
}

void Synth::HighPass(SampleBuffer& buffer, float cutoffHz, float endCutoffHz, float resonance)
{
    _filter<FilterMode::HIGH>(buffer, cutoffHz, endCutoffHz, resonance);
}

void Synth::Saturate(SampleBuffer& buffer, float drive)
{
    assert(drive > 0.0f && "saturation needs a positive drive");
    const float scale = 1.0f / _softClip(drive);
    for (float& sample : buffer.Samples)
        sample = _softClip(drive * sample) * scale;
}

void Synth::Echo(SampleBuffer& buffer, float delaySeconds, float feedback, float mix)
{
    const std::size_t channels = static_cast<std::size_t>(buffer.Channels);
    const std::size_t delay =
        static_cast<std::size_t>(std::lround(delaySeconds * static_cast<float>(buffer.SampleRate))) *
        channels;
    if (delay == 0 || delay >= buffer.Samples.size())
        return;
    feedback = std::clamp(feedback, 0.0f, 0.9f);
    // wet[i] = dry[i - d] + feedback · wet[i - d]: every repeat quieter than the last.
    std::vector<float> wet(buffer.Samples.size(), 0.0f);
    for (std::size_t i = delay; i < buffer.Samples.size(); ++i)
        wet[i] = buffer.Samples[i - delay] + feedback * wet[i - delay];
    for (std::size_t i = 0; i < buffer.Samples.size(); ++i)
        buffer.Samples[i] += mix * wet[i];
}

void Synth::Mix(SampleBuffer& into, const SampleBuffer& from, float start, float gain, float pan)
{
    assert(into.SampleRate == from.SampleRate && "mixed buffers share a rate");
    const std::size_t first = static_cast<std::size_t>(std::lround(std::max(start, 0.0f) * into.SampleRate));
    const std::size_t frames = from.Frames();
    const std::size_t channels = static_cast<std::size_t>(into.Channels);
    if (into.Frames() < first + frames)
        into.Samples.resize((first + frames) * channels, 0.0f);
    float left = 1.0f, right = 1.0f;
    _panGains(pan, left, right);
    for (std::size_t n = 0; n < frames; ++n)
    {
        float* out = &into.Samples[(first + n) * channels];
        const float* in = &from.Samples[n * static_cast<std::size_t>(from.Channels)];
        if (channels == 1)
            out[0] += gain * (from.Channels == 1 ? in[0] : 0.5f * (in[0] + in[1]));
        else if (from.Channels == 1)
        {
            out[0] += gain * left * in[0];
            out[1] += gain * right * in[0];
        }
        else
        {
            out[0] += gain * in[0];
            out[1] += gain * in[1];
        }
    }
}

void Synth::FadeOut(SampleBuffer& buffer, float seconds)
{
    const std::size_t frames = buffer.Frames();
    const std::size_t fade =
        std::min(frames, static_cast<std::size_t>(std::lround(std::max(seconds, 0.0f) * buffer.SampleRate)));
    const std::size_t channels = static_cast<std::size_t>(buffer.Channels);
    for (std::size_t n = 0; n < fade; ++n)
    {
        const float gain = static_cast<float>(n) / static_cast<float>(fade);
        for (std::size_t c = 0; c < channels; ++c)
            buffer.Samples[(frames - 1 - n) * channels + c] *= gain;
    }
}

float Synth::Peak(const SampleBuffer& buffer)
{
    float peak = 0.0f;
    for (float sample : buffer.Samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

void Synth::Normalise(SampleBuffer& buffer, float peak)
{
    const float current = Peak(buffer);
    if (current <= 0.0f)
        return;
    const float scale = std::clamp(peak, 0.0f, 1.0f) / current;
    for (float& sample : buffer.Samples)
        sample *= scale;
}

void Synth::CrossfadeLoop(SampleBuffer& buffer, float loopSeconds)
{
    const std::size_t channels = static_cast<std::size_t>(buffer.Channels);
    const std::size_t loop = static_cast<std::size_t>(std::lround(loopSeconds * buffer.SampleRate));
    const std::size_t frames = buffer.Frames();
    assert(loop > 0 && loop < frames && "a crossfaded loop needs the buffer rendered past the loop's end");
    const std::size_t overlap = std::min(frames - loop, loop);
    // The start fades in while what ran past the end fades out, so the last frame of
    // the loop leads straight into the (mostly tail) first frame.
    for (std::size_t n = 0; n < overlap; ++n)
    {
        const float angle =
            0.5f * std::numbers::pi_v<float> * static_cast<float>(n) / static_cast<float>(overlap);
        const float in = std::sin(angle), out = std::cos(angle);
        for (std::size_t c = 0; c < channels; ++c)
        {
            float& head = buffer.Samples[n * channels + c];
            head = head * in + buffer.Samples[(loop + n) * channels + c] * out;
        }
    }
    buffer.Samples.resize(loop * channels);
}

void Synth::FoldLoop(SampleBuffer& buffer, float loopSeconds)
{
    const std::size_t channels = static_cast<std::size_t>(buffer.Channels);
    const std::size_t loop =
        static_cast<std::size_t>(std::lround(loopSeconds * buffer.SampleRate)) * channels;
    assert(loop > 0 && "a loop has a length");
    if (buffer.Samples.size() < loop)
        buffer.Samples.resize(loop, 0.0f);
    for (std::size_t i = loop; i < buffer.Samples.size(); ++i)
        buffer.Samples[i % loop] += buffer.Samples[i];
    buffer.Samples.resize(loop);
}

} // namespace engine
