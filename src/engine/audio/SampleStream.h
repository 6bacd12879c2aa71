// A sound made as it plays rather than held whole: the game's music, whose few minutes of
// samples would take tens of megabytes. It writes frames in the output device's format
// (its rate, stereo float) on demand, one pass from its first frame to its last; the
// player loops it by restarting it. Read and Restart run on the game's thread only.
#pragma once

#include <cstddef>

namespace engine
{

class SampleStream
{
public:
    virtual ~SampleStream() = default;

    // Frames in one pass.
    virtual std::size_t Frames() const = 0;
    // Back to the first frame.
    virtual void Restart() = 0;
    // Writes the next `frames` stereo frames into out (2 × frames values); fewer at the
    // end of the pass. Returns how many it wrote.
    virtual std::size_t Read(float* out, std::size_t frames) = 0;
};

} // namespace engine
