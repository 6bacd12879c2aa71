// The two music loops, composed and synthesised in code: a slow, dreamy D major for the
// home screen and a driving A minor for play. Chord progressions over a bass line, pads
// and a light arpeggio; the second half of each is a variation of the first, and each
// loops seamlessly after more than thirty seconds.
#pragma once

#include "engine/audio/SampleBuffer.h"

#include <cstddef>
#include <memory>

namespace engine
{
class SampleStream;
}

namespace game
{

class MusicLoops
{
public:
    // The loops as stereo PCM at sampleRate, peaking at -10.5 dBFS.
    static engine::SampleBuffer Home(int sampleRate);
    static engine::SampleBuffer Game(int sampleRate);
    // The same loops made as they play, sample for sample: a stream holds a few seconds of
    // sound rather than the whole loop. Making one renders the loop once, to learn its level.
    static std::shared_ptr<engine::SampleStream> HomeStream(int sampleRate);
    static std::shared_ptr<engine::SampleStream> GameStream(int sampleRate);
    // Their lengths in frames, known without synthesising them (for a silent device).
    static std::size_t HomeFrames(int sampleRate);
    static std::size_t GameFrames(int sampleRate);
};

} // namespace game
