// The presses, lifts and back presses of a frame, between the input and a replay: noted
// as the game saw them, and put back into the input at the same frame of a playback.
// Positions are kept as fractions of the game area (the 9:16 rectangle the screens are laid
// out in, inside any letterbox bars), so a replay plays at any window size and shape.
#pragma once

#include "game/replay/Replay.h"

#include <SDL.h>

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
    // area: the game area in output pixels (a press in a letterbox bar is kept at its edge).
    static void Capture(const engine::Input& input, const SDL_Rect& area, std::uint32_t frame,
                        std::vector<ReplayInput>& out);
    // Puts inputs[next...] of this frame into the input and moves next past them. Returns
    // whether the back action is among them (the caller acts on it as on a real one).
    static bool Inject(engine::Input& input, const SDL_Rect& area, std::uint32_t frame,
                       const std::vector<ReplayInput>& inputs, std::size_t& next);
};

} // namespace game
