// The ghost's object: a root at the origin carrying the ghost, and below it the translucent
// picture of the player's ship with a fading trail, hidden until a ghost flies. Made last in
// the scene, after every object of the game, so that the objects the game makes keep their
// order.
#pragma once

#include "scene/SceneSettings.h"

namespace engine
{
class Scene;
}

namespace game
{
class GhostShip;
}

namespace scene
{

game::GhostShip& BuildGhostShip(engine::Scene& scene, const ShipSettings& settings);

} // namespace scene
