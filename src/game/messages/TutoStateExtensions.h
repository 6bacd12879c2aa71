// Operations on the tutorial steps.
#pragma once

#include "game/messages/TutoState.h"

#include <string_view>

namespace game
{

class TutoStateExtensions
{
public:
    // The animation state of a step; empty for NONE and any other value.
    static std::string_view GetAnimationName(TutoState state);
    // True for SHOW_COMMAND only: the step that waits for the player's tap.
    static bool CanSkip(TutoState state) { return state == TutoState::SHOW_COMMAND; }
};

} // namespace game
