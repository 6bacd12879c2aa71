/*
 * Passes the booster's start and stop on to the ship's controller, each after the base class's own
 * step; without a controller, the base step and the start sound still happen.
 */
#include "game/pickups/BoosterSpeedUp.h"

#include "game/audio/SoundManager.h"
#include "game/ship/SpaceShipController.h"

namespace game
{

void BoosterSpeedUp::Active()
{
    BoosterBase::Active();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySound(sound->SpeedBooster, true, 1.0f);
    if (SpaceShipController)
        SpaceShipController->ActiveBoostSpeedUp();
}

void BoosterSpeedUp::Deactive()
{
    BoosterBase::Deactive();
    if (SpaceShipController)
        SpaceShipController->DeactiveBoostSpeedUp();
}

} // namespace game
