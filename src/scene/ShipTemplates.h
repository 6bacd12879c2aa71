// The player's ship: one object "SpaceShipMain" carrying the body, its contact disc, the
// flight controller, the ship body and the booster manager (the missiles and black holes
// know it by "SpaceShip", the pickups and planet zones by "Main"), with its picture, a
// black shadow, the engine flame and two side trails below it. Also the picture and shadow
// that every ship draws, which the pirates' template shares.
#pragma once

#include "scene/SceneSettings.h"

#include <glm/glm.hpp>

#include <string>

namespace engine
{
class GameObject;
class Scene;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace game
{
class SpaceShipBase;
}

namespace scene
{

class SceneClips;

// The sprites of a ship's look.
struct ShipLook
{
    engine::SpriteRenderer* Picture = nullptr;
    engine::SpriteRenderer* Shadow = nullptr; // on a child of an anchor placed at the shadow's rest offset
};

// Adds a ship's picture (art, size world units across, drawn at sortingOrder) and its
// black shadow at shadowOffset under it as children of root.
ShipLook AddShipLook(engine::GameObject& root, const std::string& art, float size, glm::vec2 shadowOffset,
                     float shadowAlpha, int sortingOrder);

// Builds the player's ship at the origin under parent; it shows on the menus behind the panels.
// Its flame flickers with the "Burn" state of flameClips.
game::SpaceShipBase& BuildPlayerShip(engine::Scene& scene, const ShipSettings& settings,
                                     const SceneClips& flameClips, engine::Transform* parent);

} // namespace scene
