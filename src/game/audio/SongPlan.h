// A music loop ready to render: its parts, each a list of notes or drum hits placed in
// time with the filter and echo it goes through, and how the mixed parts become one
// seamless loop at a set level. MusicLoops composes the plans; a plan renders whole
// (MusicLoops) or as it plays (SongStream), to the very same samples.
#pragma once

#include "engine/audio/SampleBuffer.h"
#include "engine/audio/Synth.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game
{

struct PlacedNote
{
    float Start; // seconds from the loop's start
    engine::Note Tone;
};

struct DrumHit
{
    float Start;      // seconds from the loop's start
    std::size_t Drum; // index in SongPlan::Drums
    float Gain;
};

// One part, rendered into its own buffer, filtered, echoed, then added onto the mix.
struct SongPart
{
    int Channels = 1;                // 1: placed in the stereo mix at Pan
    std::vector<PlacedNote> Notes{}; // by start, in the order composed (none NOISE)
    std::vector<DrumHit> Hits{};     // by start
    float LowPassHz = 0.0f;          // 0: unfiltered
    float EchoSeconds = 0.0f;        // 0: no echo
    float EchoFeedback = 0.0f;
    float EchoMix = 0.0f;
    float Pan = 0.0f; // -1..1
};

struct SongPlan
{
    int SampleRate = 44100;
    float LoopSeconds = 0.0f;
    float TailSeconds = 0.0f;                  // rendered past the loop's end, then folded onto its start
    std::vector<engine::SampleBuffer> Drums{}; // mono, at SampleRate
    std::vector<SongPart> Parts{};             // in mixing order; the first, stereo, is the mix the rest join
    float Drive = 1.0f;                        // the folded mix, normalised to full scale, is saturated so
    float Peak = 1.0f;                         // and normalised again to this peak

    // Frames of a part's buffer: the loop and its tail, or more if a note rings longer.
    std::size_t PartFrames(const SongPart& part) const;
};

} // namespace game
