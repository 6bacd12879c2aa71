// The steps of the first-level tutorial; each step's animation state is named like the
// member.
#pragma once

#include <cstdint>

namespace game
{

enum class TutoState : std::int32_t
{
    NONE = 0,
    IDLE = 1,
    START = 2,
    SHOW_INSTRUCTION = 3,
    SHOW_COMMAND = 4, // the only step that takes the ending tap
    HIDE_INSTRUCTION = 5,
    HIDE_COMMAND = 6,
    END = 7,
};

} // namespace game
