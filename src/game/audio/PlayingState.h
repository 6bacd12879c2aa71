// Where the sound manager's music is: started, paused or stopped.
#pragma once

#include <cstdint>

namespace game
{

enum class PlayingState : std::int32_t
{
    Playing = 0,
    Paused = 1,
    Stopped = 2
};

} // namespace game
