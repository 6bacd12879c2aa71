/*
 * Renders notes into float buffers and reworks those buffers in place. Add builds a NoteVoice for
 * each note, grows the target to fit it and lets the voice add itself; Render is Add into an empty
 * mono buffer. The noise state is the one thing that changes in a Synth, so the order of Add,
 * Render, Pass and NextNoise calls decides the samples. The filters, saturation, echo, mixing,
 * fades and loops are static: they depend on their arguments alone and can run in whatever order a
 * sound needs.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/EchoLine.h"
#include "engine/audio/NoteVoice.h"
#include "engine/audio/TwoPoleFilter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine
{
namespace
{
// A rational stand-in for tanh: within 2 % of it, smooth, and reaching exactly ±1 at ±3,
// at a fraction of the cost over a whole song.
float _softClip(float x)
{
    // The clamp is needed because the fraction keeps rising past 3: at 3 it is 3 × 36 / 108 = 1,
    // but at 6 it would be about 1.08.
    x = std::clamp(x, -3.0f, 3.0f);
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Runs one filter over the whole buffer in blocks of 32 frames. A fixed cutoff is set once, a
// gliding one at the start of each block. A cutoff of 0 or less leaves the buffer as it is.
void _filter(FilterMode mode, SampleBuffer& buffer, float cutoffHz, float endCutoffHz, float resonance)
{
    constexpr std::size_t M_COEFFICIENT_STEP = 32; // frames between cutoff updates of a glide
    const std::size_t frames = buffer.Frames();
    if (frames == 0 || cutoffHz <= 0.0f)
        return;
    assert((buffer.Channels == 1 || buffer.Channels == 2) && "a buffer is mono or stereo");
    const float endHz = endCutoffHz > 0.0f ? endCutoffHz : cutoffHz;
    const bool glides = endHz != cutoffHz;
    TwoPoleFilter filter(mode, buffer.SampleRate, buffer.Channels, resonance);
    const std::size_t channels = static_cast<std::size_t>(buffer.Channels);
    for (std::size_t frame = 0; frame < frames; frame += M_COEFFICIENT_STEP)
    {
        if (frame == 0 || glides)
        {
            // Equal times give equal ratios: a glide from 8000 to 500 Hz is at 2000 Hz halfway.
            const float along = static_cast<float>(frame) / static_cast<float>(frames);
            filter.SetCutoff(cutoffHz * std::pow(endHz / cutoffHz, along));
        }
        filter.Process(&buffer.Samples[frame * channels], std::min(M_COEFFICIENT_STEP, frames - frame));
    }
}

} // namespace

// A seed of 0 becomes 1, because xorshift never leaves a state of 0; both seeds therefore give the
// same noise.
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
    // The state runs from 1 to 2^32 - 1, which this maps onto -1..1.
    return static_cast<float>(m_noiseState) * (2.0f / 4294967295.0f) - 1.0f;
}

// The number of draws here must stay equal to what a NoteVoice takes when a note other than NOISE
// starts, or every note after a passed one would render differently.
void Synth::Pass([[maybe_unused]] const Note& note)
{
    assert(note.Shape != Wave::NOISE && "a noise note takes more of the generator the longer it rings");
    NextNoise();
    NextNoise();
}

void Synth::Add(SampleBuffer& out, float start, const Note& note)
{
    assert(out.SampleRate == m_sampleRate && "a note is added into a buffer of the synth's rate");
    // Built before the buffer is grown, because the voice knows how long the note rings. At 44100
    // Hz, a voice of 11025 frames starting at 0.5 s needs 22050 + 11025 = 33075 frames.
    NoteVoice voice(*this, note, out.Channels);
    const std::size_t first = Frames(start);
    const std::size_t channels = static_cast<std::size_t>(out.Channels);
    if (out.Frames() < first + voice.Frames())
        out.Samples.resize((first + voice.Frames()) * channels, 0.0f);
    voice.AddTo(&out.Samples[first * channels], voice.Frames());
}

SampleBuffer Synth::Render(const Note& note)
{
    SampleBuffer buffer{m_sampleRate, 1, {}};
    Add(buffer, 0.0f, note);
    return buffer;
}

void Synth::PanGains(float pan, float& left, float& right)
{
    // Maps -1..1 onto 0..90 degrees, so the squares of the two gains always sum to 2. A pan of 0.5
    // is 67.5 degrees: left about 0.54, right about 1.31.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    left = std::cos(angle) * std::numbers::sqrt2_v<float>;
    right = std::sin(angle) * std::numbers::sqrt2_v<float>;
}

float Synth::MidiToHz(float midi)
{
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

void Synth::LowPass(SampleBuffer& buffer, float cutoffHz, float endCutoffHz, float resonance)
{
    _filter(FilterMode::LOW, buffer, cutoffHz, endCutoffHz, resonance);
}

void Synth::HighPass(SampleBuffer& buffer, float cutoffHz, float endCutoffHz, float resonance)
{
    _filter(FilterMode::HIGH, buffer, cutoffHz, endCutoffHz, resonance);
}

void Synth::Saturate(SampleBuffer& buffer, float drive)
{
    for (float& sample : buffer.Samples)
        sample = Saturated(sample, drive);
}

float Synth::Saturated(float sample, float drive)
{
    assert(drive > 0.0f && "saturation needs a positive drive");
    // Quiet samples gain the most: with a drive of 2, 0.5 becomes 0.778 / 0.984, about 0.79, while
    // 1 stays 1. Input beyond full scale can still come out above 1.
    return _softClip(drive * sample) * (1.0f / _softClip(drive));
}

void Synth::Echo(SampleBuffer& buffer, float delaySeconds, float feedback, float mix)
{
    EchoLine echo(buffer.SampleRate, buffer.Channels, delaySeconds, feedback, mix);
    // A delay as long as the buffer or longer would put the first repeat past the end, so the
    // buffer is left alone.
    if (echo.DelaySamples() < buffer.Samples.size())
        echo.Process(buffer.Samples.data(), buffer.Samples.size());
}

void Synth::Mix(SampleBuffer& into, const SampleBuffer& from, float start, float gain, float pan)
{
    assert(into.SampleRate == from.SampleRate && "mixed buffers share a rate");
    const std::size_t first = static_cast<std::size_t>(std::lround(std::max(start, 0.0f) * into.SampleRate));
    const std::size_t frames = from.Frames();
    const std::size_t channels = static_cast<std::size_t>(into.Channels);
    // Must come before the pointer into the samples is taken, since growing can move them. An
    // empty source still extends the target with silence up to the start.
    if (into.Frames() < first + frames)
        into.Samples.resize((first + frames) * channels, 0.0f);
    if (frames > 0)
        MixFrames(&into.Samples[first * channels], into.Channels, from.Samples.data(), from.Channels, frames,
                  gain, pan);
}

void Synth::MixFrames(float* into, int intoChannels, const float* from, int fromChannels, std::size_t frames,
                      float gain, float pan)
{
    float left = 1.0f, right = 1.0f;
    PanGains(pan, left, right);
    const std::size_t width = static_cast<std::size_t>(intoChannels);
    const std::size_t fromWidth = static_cast<std::size_t>(fromChannels);
    for (std::size_t n = 0; n < frames; ++n)
    {
        float* out = into + n * width;
        const float* in = from + n * fromWidth;
        // Stereo into mono is averaged, so a sound equal on both sides keeps its level. Pan acts
        // only on mono into stereo; the other layouts ignore it.
        if (width == 1)
            out[0] += gain * (fromWidth == 1 ? in[0] : 0.5f * (in[0] + in[1]));
        else if (fromWidth == 1)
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
        // Counted back from the end, so the last frame becomes exactly 0: a fade of 4 frames
        // scales them by 0.75, 0.5, 0.25 and 0. A fade of 0 frames never reaches this division.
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
    // Silence has no peak to divide by.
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
    // Limited to the loop's length so that the blend stays inside the part that is kept; anything
    // rendered past twice the loop is dropped.
    const std::size_t overlap = std::min(frames - loop, loop);
    // The start fades in while what ran past the end fades out, so the last frame of
    // the loop leads straight into the (mostly tail) first frame.
    for (std::size_t n = 0; n < overlap; ++n)
    {
        const float angle =
            0.5f * std::numbers::pi_v<float> * static_cast<float>(n) / static_cast<float>(overlap);
        // At n = 0 the head is replaced entirely by the frame that followed the loop's last one,
        // which hides the seam. The squares of the two gains sum to 1, which keeps the loudness of
        // unrelated sounds steady.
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
    // Counted in values and a multiple of the channels, so the remainder below keeps left on left
    // and right on right.
    const std::size_t loop =
        static_cast<std::size_t>(std::lround(loopSeconds * buffer.SampleRate)) * channels;
    assert(loop > 0 && "a loop has a length");
    if (buffer.Samples.size() < loop)
        buffer.Samples.resize(loop, 0.0f);
    // A tail longer than the loop wraps as often as it needs: with a loop of 4 values, values 4
    // and 8 both land on 0. Reads stay at or past the loop's end and writes before it, so nothing
    // is added twice.
    for (std::size_t i = loop; i < buffer.Samples.size(); ++i)
        buffer.Samples[i % loop] += buffer.Samples[i];
    buffer.Samples.resize(loop);
}

} // namespace engine
