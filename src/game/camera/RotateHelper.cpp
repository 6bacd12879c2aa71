/*
 * Draws one random speed per axis at the start and keeps it, so every frame adds a small turn of
 * constant rate to the object's local rotation.
 */
#include "game/camera/RotateHelper.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace game
{

void RotateHelper::Start()
{
    m_speed = glm::vec3(static_cast<float>(SpeedX.RandomValue()), static_cast<float>(SpeedY.RandomValue()),
                        static_cast<float>(SpeedZ.RandomValue()));
}

void RotateHelper::Update()
{
    const glm::vec3 step = glm::radians(m_speed * engine::Time::DeltaTime());
    // About its own axes: z first, then x, then y.
    const glm::quat turn = glm::angleAxis(step.y, glm::vec3(0, 1, 0)) *
                           glm::angleAxis(step.x, glm::vec3(1, 0, 0)) *
                           glm::angleAxis(step.z, glm::vec3(0, 0, 1));
    engine::Transform& transform = GetTransform();
    // Multiplying on the right applies the turn in the object's own axes; on the left it would use
    // the parent's.
    transform.SetLocalRotation(transform.LocalRotation() * turn);
}

} // namespace game
