// One booster effect on the player's ship: the booster manager shows it when its kind is
// picked up and hides it when its time is up or the ship explodes. Each kind derives its
// own start, end and frame from it.
#pragma once

#include "game/session/SessionComponent.h"

#include "game/core/LevelObjectTypeEnum.h"

namespace game
{

class BoosterBase : public SessionComponent
{
public:
    float TimeEffect = 5.0f;                              // seconds one pickup lasts (scene setting)
    LevelObjectTypeEnum Type = LevelObjectTypeEnum::NONE; // the kind this effect answers to

    virtual void Init() {}
    // Starts the effect: shows its object.
    virtual void Active();
    // Ends the effect: hides its object.
    virtual void Deactive();
};

} // namespace game
