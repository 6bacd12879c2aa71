/*
 * Passes the booster's start and end on to the flight controller once the base class has shown or
 * hidden the object; without a controller only the thrust change is skipped.
 */
#include "game/pickups/BoosterSpeedUp.h"

#include "game/audio/SoundManager.h"

namespace game
{

void BoosterSpeedUp::Active()
{
    BoosterBase::Active();
    if (SoundManager* sound = Session().Sound)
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
