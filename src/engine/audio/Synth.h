// A small synthesiser for making the game's clips in code: notes from oscillators (sine,
// square, saw, triangle, noise) with an ADSR envelope, a pitch glide, vibrato and FM;
// filters, saturation and echo over a buffer; mixing, normalising and seamless loops.
// Noise comes from a generator seeded at construction, so the same calls give the same
// samples on every run.
#pragma once

#include "engine/audio/SampleBuffer.h"

#include <cstdint>

namespace engine
{

enum class Wave
{
    SINE,
    SQUARE, // band-limited edges, duty cycle Note::PulseWidth
    SAW,    // band-limited
    TRIANGLE,
    NOISE // random values drawn Note::Frequency times a second, joined by straight lines
};

// Gain over a note's life, relative to its peak.
struct Envelope
{
    float Attack = 0.005f; // seconds from 0 up to the peak
    float Decay = 0.05f;   // seconds from the peak down to the sustain level
    float Sustain = 0.8f;  // level held until the release, 0..1
    float Release = 0.05f; // seconds from the release down to 0
};

// One synthesised tone. Rings for Hold + Env.Release seconds.
struct Note
{
    Wave Shape = Wave::SINE;
    float Frequency = 440.0f;  // Hz at the start
    float EndFrequency = 0.0f; // Hz reached at the release by an exponential glide; 0 keeps Frequency
    float Hold = 0.2f;         // seconds from the start to the release
    float Gain = 1.0f;         // peak amplitude
    Envelope Env;
    float Pan = 0.0f;          // -1 left .. 1 right, used in stereo buffers (equal power)
    float PulseWidth = 0.5f;   // SQUARE duty cycle, 0.05..0.95
    float FmRatio = 0.0f;      // a sine modulator at Frequency × FmRatio; 0 turns FM off
    float FmIndex = 0.0f;      // modulation depth in radians of phase at the start
    float FmDecay = 0.0f;      // seconds for the depth to fall to 1/e (bell-like); 0 holds it
    float VibratoHz = 0.0f;    // pitch wobble rate
    float VibratoCents = 0.0f; // pitch wobble depth, cents either side
};

class Synth
{
public:
    explicit Synth(int sampleRate, std::uint32_t seed = 1);

    int SampleRate() const { return m_sampleRate; }
    // Frames in `seconds` at this rate, rounded to the nearest.
    std::size_t Frames(float seconds) const;

    // A silent buffer of `seconds`, mono (1) or stereo (2).
    SampleBuffer Silence(float seconds, int channels = 1) const;
    // Adds a note into out from `start` seconds; out grows to hold the whole release.
    void Add(SampleBuffer& out, float start, const Note& note);
    // A note alone in a fresh mono buffer.
    SampleBuffer Render(const Note& note);
    // Takes from the noise generator what Add takes for a note that is not NOISE, without
    // rendering it. A piece planned note by note with this can then be rendered one part
    // at a time, into one buffer after another, with the very samples that adding every
    // note in the planned order would give.
    void Pass(const Note& note);
    // Uniform white noise in -1..1 from the seeded generator.
    float NextNoise();

    // Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz, 60 = middle C).
    static float MidiToHz(float midi);
    // Equal-power gains of a pan position -1..1 (both √2·cos 45° = 1 in the middle).
    static void PanGains(float pan, float& left, float& right);

    // Two-pole (12 dB per octave) filters over every channel. The cutoff glides
    // exponentially from cutoffHz to endCutoffHz across the buffer (0: fixed);
    // resonance is the filter's Q (0.707 flat, higher rings at the cutoff).
    static void LowPass(SampleBuffer& buffer, float cutoffHz, float endCutoffHz = 0.0f,
                        float resonance = 0.707f);
    static void HighPass(SampleBuffer& buffer, float cutoffHz, float endCutoffHz = 0.0f,
                         float resonance = 0.707f);
    // Soft clipping, tanh-shaped: f(drive × x) / f(drive), so a full-scale sample stays at
    // full scale; drive > 0, about 1..3 (beyond 3 it clips hard).
    static void Saturate(SampleBuffer& buffer, float drive);
    // One sample saturated as Saturate saturates it.
    static float Saturated(float sample, float drive);
    // A feedback echo inside the buffer's length: repeats every delaySeconds, each
    // `feedback` (0..0.9) of the last, added at `mix` (0..1).
    static void Echo(SampleBuffer& buffer, float delaySeconds, float feedback, float mix);
    // Adds `from` into `into` at `start` seconds, scaled by gain; mono into stereo is
    // placed by pan (-1..1). Both must have the same rate; `into` grows to fit.
    static void Mix(SampleBuffer& into, const SampleBuffer& from, float start, float gain = 1.0f,
                    float pan = 0.0f);
    // The same over raw interleaved frames: adds `frames` frames of `from` into `into`.
    static void MixFrames(float* into, int intoChannels, const float* from, int fromChannels,
                          std::size_t frames, float gain = 1.0f, float pan = 0.0f);
    // A linear fade to silence over the last `seconds`.
    static void FadeOut(SampleBuffer& buffer, float seconds);
    // Largest absolute sample.
    static float Peak(const SampleBuffer& buffer);
    // Scales the buffer so that its peak is `peak` (0..1); a silent buffer stays silent.
    static void Normalise(SampleBuffer& buffer, float peak);

    // Seamless loops from a buffer rendered longer than the loop, cut to loopSeconds.
    // CrossfadeLoop blends what runs past the end into the start with an equal-power
    // fade (steady sounds: a hum, a wind); FoldLoop adds it onto the start (music whose
    // last notes ring on into the first bar).
    static void CrossfadeLoop(SampleBuffer& buffer, float loopSeconds);
    static void FoldLoop(SampleBuffer& buffer, float loopSeconds);

private:
    int m_sampleRate;
    std::uint32_t m_noiseState;
};

} // namespace engine
