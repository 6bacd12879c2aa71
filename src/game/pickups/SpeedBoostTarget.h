// What the speed-up booster drives: the thrust of whatever flies it (the player's ship's
// flight controller), raised while the booster runs.
#pragma once

namespace game
{

class SpeedBoostTarget
{
public:
    virtual void ActiveBoostSpeedUp() = 0;
    virtual void DeactiveBoostSpeedUp() = 0;

protected:
    ~SpeedBoostTarget() = default;
};

} // namespace game
