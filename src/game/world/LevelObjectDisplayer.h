// Tags a planet, rock or black hole template with its kind, so that the level generator
// records the kind of each slot it places and the scenery streaming finds the template of
// a kind.
#pragma once

#include "engine/core/Component.h"
#include "game/core/LevelObjectTypeEnum.h"

namespace game
{

class LevelObjectDisplayer : public engine::Component
{
public:
    LevelObjectTypeEnum Type = LevelObjectTypeEnum::NONE; // set on the template
};

} // namespace game
