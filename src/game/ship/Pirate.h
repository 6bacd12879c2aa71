// The body of a pirate ship: a ship body with nothing of its own. Its agent moves it and
// listens to its signals.
#pragma once

#include "game/ship/SpaceShipBase.h"

namespace game
{

class Pirate : public SpaceShipBase
{};

} // namespace game
