// Operations on LevelObjectTypeEnum.
#pragma once

#include "game/core/LevelObjectTypeEnum.h"

namespace game
{

struct LevelObjectTypeEnumExtension
{
    // The member's name as written in code ("ROCK_3"); "UNKNOWN" for a value outside it.
    static const char* ToString(LevelObjectTypeEnum type);
};

} // namespace game
