// The boosters running on the player's ship: starts an effect when one is picked up,
// counts each kind's remaining time down and switches it off when the time is up or when
// the ship explodes. Kinds run independently; a kind picked up again while it runs keeps
// its one slot and gains time.
#pragma once

#include "engine/core/Component.h"
#include "game/core/LevelObjectTypeEnum.h"

#include <map>
#include <vector>

namespace game
{

class BoosterBase;

class BoosterEffectManager : public engine::Component
{
public:
    std::vector<BoosterBase*> AllBoosterAvailable; // the ship's effects (scene content)

    // Starts or extends the booster of this kind (a second pickup adds its duration).
    // Nothing starts for a kind that has no effect on the ship.
    void ActiveBooster(LevelObjectTypeEnum type);
    // Whether this kind is running: it has time left above 0.
    bool IsBoosterActive(LevelObjectTypeEnum type) const;
    // Switches off the effect of every running kind, keeping the timers (ship explosion).
    void DeactiveAll();
    // Forgets every timer without switching effects off (the ship's reset switches them
    // off first).
    void Clear();

    // Seconds left for this kind; 0 when it does not run.
    float RemainingTime(LevelObjectTypeEnum type) const;
    // The slots of running kinds (NONE: a free slot).
    const std::vector<LevelObjectTypeEnum>& ActiveSlots() const { return m_allBoosterActive; }

    // The countdown, by the frame time, in every game state.
    void Update() override;

private:
    BoosterBase* _getBooster(LevelObjectTypeEnum type) const;
    int _getFreeIndex() const;

    std::map<LevelObjectTypeEnum, float> m_allTimedBooster; // seconds left per kind
    std::vector<LevelObjectTypeEnum> m_allBoosterActive;    // running kinds, each once; NONE: free
};

} // namespace game
