#include "game/diagnostics/StressSpinner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game
{

void StressSpinner::Update()
{
    // Frames usually last the same time: make the turn's quaternion only when it changes.
    const float dt = engine::Time::DeltaTime();
    if (dt != m_stepDeltaTime)
    {
        const float halfAngle = glm::radians(DegreesPerSecond * dt) * 0.5f;
        m_step = glm::quat(std::cos(halfAngle), 0.0f, 0.0f, std::sin(halfAngle));
        m_stepDeltaTime = dt;
    }
    engine::Transform& transform = GetTransform();
    transform.SetLocalRotation(transform.LocalRotation() * m_step);
}

} // namespace game
