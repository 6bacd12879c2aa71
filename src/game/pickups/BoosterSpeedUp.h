// The speed-up: the ship's thrust raised and its trails forced on while it runs.
#pragma once

#include "game/pickups/BoosterBase.h"

namespace game
{

class SpaceShipController;

class BoosterSpeedUp : public BoosterBase
{
public:
    game::SpaceShipController* SpaceShipController = nullptr;

    void Active() override;
    void Deactive() override;
};

} // namespace game
