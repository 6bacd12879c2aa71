/*
 * Acts only when a living ship with a booster manager has no shield running, so calling it every
 * frame does not restart a running shield.
 */
#include "ShieldedShip.h"

#include "game/flow/GameManager.h"
#include "game/pickups/BoosterEffectManager.h"
#include "game/ship/SpaceShipBase.h"

namespace bench
{

void KeepShipShielded()
{
    game::SpaceShipBase* ship = game::GameManager::SPACESHIP();
    if (ship && !ship->IsDead() && ship->BoosterEffectManager &&
        !ship->BoosterEffectManager->IsBoosterActive(game::LevelObjectTypeEnum::BOOSTER_SHIELD))
        ship->ActiveBooster(game::LevelObjectTypeEnum::BOOSTER_SHIELD);
}

} // namespace bench
