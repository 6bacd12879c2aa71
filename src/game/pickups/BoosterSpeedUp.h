// The speed-up: the ship's thrust raised and its trails forced on while it runs.
#pragma once

#include "game/pickups/BoosterBase.h"
#include "game/pickups/SpeedBoostTarget.h"

namespace game
{

class BoosterSpeedUp : public BoosterBase
{
public:
    SpeedBoostTarget* SpaceShipController = nullptr; // the player's ship's flight controller

    void Active() override;
    void Deactive() override;
};

} // namespace game
