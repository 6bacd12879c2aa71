// The boosters running on the player's ship: starts an effect when one is picked up,
// counts each kind's remaining time down every frame (in every state) and switches it
// off when the time is up or when the ship explodes. Kinds run independently.
#pragma once

#include "engine/core/Component.h"
#include "game/core/LevelObjectTypeEnum.h"

#include <map>
#include <vector>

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
    // Forgets every timer and slot without switching effects off (ship reset).
    void Clear();

    // Each frame: counts the running kinds down by the frame time; a kind whose time is
    // up frees its slot and its effect is switched off.
    void Update() override;

private:
    int _getFreeIndex() const;

    std::map<LevelObjectTypeEnum, float> m_allTimedBooster; // seconds left per kind
    std::vector<LevelObjectTypeEnum> m_allBoosterActive;    // running kinds in slots; NONE marks a free slot
};

} // namespace game
