// The boosters running on the player's ship: starts an effect when one is picked up,
// counts each kind's remaining time down and switches it off when the time is up or when
// the ship explodes. Kinds run independently.
// FIXME: the ship carries no booster effects yet, so no kind can start: every pickup of a
// booster is consumed with nothing running, as for a kind the ship has no effect for.
#pragma once

#include "engine/core/Component.h"
#include "game/core/LevelObjectTypeEnum.h"

namespace game
{

class BoosterEffectManager : public engine::Component
{
public:
    // Starts or extends the booster of this kind (a second pickup adds its duration).
    // Nothing starts for a kind that has no effect on the ship.
    void ActiveBooster(LevelObjectTypeEnum type);
    // Whether this kind is running: it has time left above 0.
    bool IsBoosterActive(LevelObjectTypeEnum type) const;
    // Switches off the effect of every running kind, keeping the timers (ship explosion).
    void DeactiveAll();
    // Forgets every timer without switching effects off (ship reset).
    void Clear();
};

} // namespace game
