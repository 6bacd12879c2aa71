// One Note being rendered: its oscillator, envelope and pan, added into interleaved mono
// or stereo samples any number of frames at a time. A note rendered in pieces gives the
// very samples it gives rendered in one go, so music can be made as it plays.
#pragma once

#include "engine/audio/Synth.h"

#include <array>
#include <cstddef>

namespace engine
{

class NoteVoice
{
public:
    // Starts a note of synth's rate for `channels` (1 or 2) output channels. Takes from
    // the synth's noise generator what Synth::Add takes when a note starts; a NOISE note
    // keeps drawing from it as it renders, so the synth must outlive the voice.
    NoteVoice(Synth& synth, const Note& note, int channels);

    // Frames from the start to the end of the release.
    std::size_t Frames() const { return m_length; }
    // Frames rendered so far.
    std::size_t Rendered() const { return m_done; }
    bool Done() const { return m_done >= m_length; }
    // Adds the next `frames` (fewer when the note ends first) into target, `channels`
    // values a frame.
    void AddTo(float* target, std::size_t frames);

private:
    static constexpr std::size_t M_BLOCK = 32; // frames of the oscillator made at a time

    // The running state of the oscillator.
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

    // Writes `count` raw oscillator values (no envelope) into out. One instance per
    // wave, so that the choice of wave is not made again for every sample.
    template <Wave W> static void _oscillate(Oscillator& osc, Synth& synth, float* out, std::size_t count);
    void _nextBlock();

    Synth* m_synth;
    Wave m_shape;
    float m_gainAtPeak; // Note::Gain
    Envelope m_envelope;
    float m_hold; // seconds to the release
    float m_left = 1.0f, m_right = 1.0f;
    std::size_t m_channels;
    std::size_t m_length;
    std::size_t m_done = 0;
    Oscillator m_osc;
    std::array<float, M_BLOCK> m_block{}; // raw oscillator values of the current block
    std::size_t m_blockFrames = 0;        // frames in the current block
    std::size_t m_blockUsed = 0;          // of them already added
    float m_gain = 0.0f;                  // envelope gain at the next frame of the block
    float m_gainStep = 0.0f;              // per frame, straight across the block
};

} // namespace engine
