// The shield: a bubble round the ship that missiles blow up on (its object's name holds
// "Shield"), while the ship's contact rule lets missiles through. While it runs it leaves
// the ship and follows its position only, so the ship's turns and squash leave it round.
#pragma once

#include "game/pickups/BoosterBase.h"

namespace engine
{
class Transform;
}

namespace game
{

class BoosterShield : public BoosterBase
{
public:
    engine::Transform* Parent = nullptr;       // the ship, which holds the bubble while it is off
    engine::Transform* FollowObject = nullptr; // what the bubble stays on while it runs

    void Active() override;
    void Deactive() override;
    void Update() override;
};

} // namespace game
