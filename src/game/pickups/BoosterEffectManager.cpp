#include "game/pickups/BoosterEffectManager.h"

namespace game
{

// No effect is on the ship yet (see the header): nothing starts, runs or stops.
void BoosterEffectManager::ActiveBooster(LevelObjectTypeEnum /*type*/) {}

bool BoosterEffectManager::IsBoosterActive(LevelObjectTypeEnum /*type*/) const
{
    return false;
}

void BoosterEffectManager::DeactiveAll() {}

void BoosterEffectManager::Clear() {}

} // namespace game
