/*
 * Works out how long a part must be rendered for its last note or drum hit to ring out.
 */
#include "game/audio/SongPlan.h"

#include <algorithm>

namespace game
{

std::size_t SongPlan::PartFrames(const SongPart& part) const
{
    const engine::Synth synth(SampleRate);
    std::size_t frames = synth.Frames(LoopSeconds + TailSeconds);
    // Echo adds no length here, so its repeats stop where the part ends.
    for (const PlacedNote& note : part.Notes)
        frames =
            std::max(frames, synth.Frames(note.Start) + synth.Frames(note.Tone.Hold + note.Tone.Env.Release));
    // Drums must already be filled, as each hit's length comes from it.
    for (const DrumHit& hit : part.Hits)
        frames = std::max(frames, synth.Frames(hit.Start) + Drums[hit.Drum].Frames());
    return frames;
}

} // namespace game
