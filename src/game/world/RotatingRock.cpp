#include "game/world/RotatingRock.h"

#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace game
{

void RotatingRock::Start()
{
    m_speed = static_cast<float>(SpeedMinMax.RandomValue());
    m_speedRock = static_cast<float>(SpeedMinMax.RandomValue()) * 0.5f;
}

namespace
{

void _turn(engine::Transform& transform, float degrees)
{
    transform.SetLocalRotation(transform.LocalRotation() *
                               glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

} // namespace

void RotatingRock::Update()
{
    // A fixed turn per frame: the rocks are scenery, not physics.
    _turn(GetTransform(), m_speed);
    if (RockTransform)
        _turn(*RockTransform, m_speedRock);
}

} // namespace game
