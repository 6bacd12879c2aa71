/*
 * Maps an object kind to its name through one switch over string literals; the caller gets a
 * pointer that lives for the whole run and must not be freed.
 */
#include "game/core/LevelObjectTypeEnumExtension.h"

namespace game
{

const char* LevelObjectTypeEnumExtension::ToString(LevelObjectTypeEnum type)
{
    // There is no default case, so compilers that warn on unhandled members flag a kind added
    // without a name.
    switch (type)
    {
    case LevelObjectTypeEnum::NONE:
        return "NONE";
    case LevelObjectTypeEnum::PLANET_1:
        return "PLANET_1";
    case LevelObjectTypeEnum::ROCK_1:
        return "ROCK_1";
    case LevelObjectTypeEnum::ROCK_2:
        return "ROCK_2";
    case LevelObjectTypeEnum::ROCK_3:
        return "ROCK_3";
    case LevelObjectTypeEnum::ROCK_4:
        return "ROCK_4";
    case LevelObjectTypeEnum::BLACKHOLE_1:
        return "BLACKHOLE_1";
    case LevelObjectTypeEnum::MISSILE:
        return "MISSILE";
    case LevelObjectTypeEnum::COLLECTIBLE:
        return "COLLECTIBLE";
    case LevelObjectTypeEnum::TOUR_CONTROL:
        return "TOUR_CONTROL";
    case LevelObjectTypeEnum::BOOSTER_SHIELD:
        return "BOOSTER_SHIELD";
    case LevelObjectTypeEnum::BOOSTER_SPEED_UP:
        return "BOOSTER_SPEED_UP";
    case LevelObjectTypeEnum::BOOSTER_IEM:
        return "BOOSTER_IEM";
    case LevelObjectTypeEnum::PIRATE:
        return "PIRATE";
    case LevelObjectTypeEnum::TOTAL:
        return "TOTAL";
    }
    // Reached by a cast number that is no member, such as 14.
    return "UNKNOWN";
}

} // namespace game
