// What destroyed the player's ship, kept with the level's outcome.
#pragma once

#include <cstdint>

namespace game
{

enum class DeathCause : std::int32_t
{
    NONE = 0, // alive, or exploded by no contact of the field (a direct call)
    MISSILE = 1,
    PIRATE = 2,
    BLACK_HOLE = 3,
    PLANET = 4, // a planet's or a rock's core
};

struct DeathCauseExtension
{
    // "a missile", "a pirate", "a black hole", "a planet"; "nothing known" for NONE.
    static const char* ToText(DeathCause cause);
};

} // namespace game
