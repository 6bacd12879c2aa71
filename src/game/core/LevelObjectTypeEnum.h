// The kind of a field object or pickup. Scenery uses PLANET_1 to BLACKHOLE_1, pickups
// COLLECTIBLE and the three boosters; markers choose their icon by it and boosters are
// keyed by it.
#pragma once

#include <cstdint>

namespace game
{

enum class LevelObjectTypeEnum : std::int32_t
{
    NONE = -1,
    PLANET_1 = 0,
    ROCK_1 = 1,
    ROCK_2 = 2,
    ROCK_3 = 3,
    ROCK_4 = 4,
    BLACKHOLE_1 = 5,
    MISSILE = 6,
    COLLECTIBLE = 7,  // a box
    TOUR_CONTROL = 8, // the control tower
    BOOSTER_SHIELD = 9,
    BOOSTER_SPEED_UP = 10,
    BOOSTER_IEM = 11, // electromagnetic pulse
    PIRATE = 12,
    TOTAL = 13, // count of kinds
};

} // namespace game
