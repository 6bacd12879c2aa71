// Where a missile or pirate enters play: at one of four offsets from the player's ship,
// each axis drawn from the field's near or far launch range (the same two draws
// serve both axes), so that it starts off screen on a diagonal.
#pragma once

#include <glm/glm.hpp>

namespace engine
{
class Transform;
}

namespace game
{

struct ThreatField;

// A launch point around ship, world units.
glm::vec2 LaunchPlacement(const ThreatField& field, glm::vec2 ship);
// Turns transform about z so that its nose (its up axis) points at target.
void FaceTowards(engine::Transform& transform, glm::vec2 target);

} // namespace game
