/*
 * Default booster start and end, which switch the effect's object on or off.
 */
#include "game/pickups/BoosterBase.h"

#include "engine/core/GameObject.h"

namespace game
{

void BoosterBase::Active()
{
    Object().SetActive(true);
}

void BoosterBase::Deactive()
{
    Object().SetActive(false);
}

} // namespace game
