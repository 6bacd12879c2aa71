// The electromagnetic pulse: a ring that grows round the ship for nine tenths of its time
// while the game slows to a standstill, then collapses while normal speed comes back.
// Missiles blow up on touching it (its object's name holds "Distortion"); its contact disc
// grows with the ring. Like the shield it follows the ship's position only.
#pragma once

#include "game/pickups/BoosterBase.h"

namespace engine
{
class CircleCollider;
class Transform;
} // namespace engine

namespace game
{

class BoosterIEM : public BoosterBase
{
public:
    static constexpr float MAX_SCALE = 40.0f; // the ring's scale at the end of its growth

    engine::Transform* Parent = nullptr;       // the ship, which holds the pulse while it is off
    engine::Transform* FollowObject = nullptr; // what the ring stays centred on
    engine::CircleCollider* Wave = nullptr;    // its contact disc, on its object; resized with it

    void Active() override;
    void Deactive() override;
    void Update() override;

    bool IsActiveEffect() const { return m_activeEffect; }

private:
    static constexpr float M_GROWTH_SHARE = 0.9f; // of TimeEffect spent growing
    static constexpr float M_MIN_SCALE = 0.01f;   // the smallest scale the object is given

    void _applyScale(float scale);

    bool m_activeEffect = false;
    float m_currentTime = 0.0f;
    float m_maxTimeUp = 0.0f;
    float m_maxTimeDown = 0.0f;
};

} // namespace game
