// Spins a rock and, on its own at half the pace, its inner part: both speeds drawn once
// when the rock is made, in degrees per frame.
#pragma once

#include "game/core/MinMaxPair.h"

#include "engine/core/Component.h"

namespace engine
{
class Transform;
}

namespace game
{

class RotatingRock : public engine::Component
{
public:
    // Scene settings.
    MinMaxPair SpeedMinMax{1, 3};               // spin range, degrees per frame (Max excluded)
    engine::Transform* RockTransform = nullptr; // the inner part

    float Speed() const { return m_speed; }
    float SpeedRock() const { return m_speedRock; }

    void Start() override;
    void Update() override;

private:
    float m_speedRock = 0.0f; // spin of the inner part, degrees per frame
    float m_speed = 0.0f;     // spin of the rock, degrees per frame
};

} // namespace game
