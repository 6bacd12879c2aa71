// The kinds of radio line the game controller sends during play. MISSILE_EXPLODE,
// PLAYER_EXPLODE and PIRATE_KILL_PLAYER have lines but no event sends them.
#pragma once

#include <cstdint>

namespace game
{

enum class InGameMessageType : std::int32_t
{
    NONE = 0,
    DROP = 1, // boxes saved, the goal not yet reached
    MISSILE_EXPLODE = 2,
    PLAYER_EXPLODE = 3,
    PIRATE_ARRIVE = 4, // a pirate ship was launched
    PIRATE_KILL_PLAYER = 5,
    PLAYER_STOLE_FROM_PIRATE = 6, // the ship took a box with a pirate near
    PLAYER_GET_ITEM = 7,          // the ship took a box
    SPEED_UP = 8,                 // boosters picked up
    SHIELD = 9,
    IEM = 10,
    PIRATE_STOLE = 11, // a pirate took a box
};

} // namespace game
