// The presses, lifts and back presses of a frame, between the input and a replay: noted
// as the game saw them, and put back into the input at the same frame of a playback.
// Positions are kept as fractions of the screen, so a replay plays at any window size
// of the same shape.
#pragma once

#include "game/replay/Replay.h"

#include <cstddef>
#include <vector>

namespace engine
{
class Input;
}

namespace game
{

class ReplayInputs
{
public:
    // Appends the frame's presses, lifts, cancels and back press to out, marked frame.
    static void Capture(const engine::Input& input, std::uint32_t frame, std::vector<ReplayInput>& out);
    // Puts inputs[next...] of this frame into the input and moves next past them. Returns
    // whether the back action is among them (the caller acts on it as on a real one).
    static bool Inject(engine::Input& input, std::uint32_t frame, const std::vector<ReplayInput>& inputs,
                       std::size_t& next);
};

} // namespace game
