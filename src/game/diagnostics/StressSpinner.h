// The stress scene's object: spins its transform about z at a fixed rate every frame.
// Many thousands of them measure what the engine's per-object update and sprite drawing
// cost.
#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace game
{

class StressSpinner : public engine::Component
{
public:
    float DegreesPerSecond = 90.0f;

    void Update() override;

private:
    float m_stepDeltaTime = -1.0f;             // the frame time m_step was made for
    glm::quat m_step{1.0f, 0.0f, 0.0f, 0.0f}; // the turn of one such frame
};

} // namespace game
