/*
 * Picks a launch point around a ship and turns an object to face a point.
 */
#include "game/opponents/LaunchPlacement.h"

#include "game/opponents/ThreatField.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace game
{

glm::vec2 LaunchPlacement(const ThreatField& field, glm::vec2 ship)
{
    const float a = static_cast<float>(field.NearLaunch.RandomValue());
    const float b = static_cast<float>(field.FarLaunch.RandomValue());
    const int u = engine::Random::Range(0, 100);
    const int v = engine::Random::Range(0, 100);
    // With a = 10 and b = 30 the offset is (10, 10), (10, 30), (30, 10) or (30, 30).
    return ship + glm::vec2(u < 50 ? a : b, v < 50 ? a : b);
}

void FaceTowards(engine::Transform& transform, glm::vec2 target)
{
    const glm::vec2 d = target - glm::vec2(transform.Position());
    // A target at the object's own position gives no direction, so the angle stays as it was.
    if (glm::dot(d, d) <= 0.0f)
        return;
    // The nose is the up axis: an angle of 0 points along +y.
    transform.SetAngleZ(glm::degrees(std::atan2(d.y, d.x)) - 90.0f);
}

} // namespace game
