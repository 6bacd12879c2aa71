// The pickup template: one object named "Collectible" with a contact disc and a picture
// that Collectible::SetObjects switches between the box and the three boosters. The level
// generator makes the level's pool of pickups from it.
#pragma once

#include "scene/SceneSettings.h"

namespace engine
{
class Template;
}

namespace game
{
class SpaceShipBase;
}

namespace scene
{

class TemplateLibrary;

// Adds the pickup template to the library and returns it.
const engine::Template& AddPickupTemplate(TemplateLibrary& library, const PickupSettings& settings);

// Puts the three booster effects on the player's ship, hidden, and hands them to its
// booster manager: the shield bubble ("ShieldBubble") and the pulse ring
// ("IEMDistortion"), which only missiles meet, and the speed-up.
void BuildBoosterEffects(game::SpaceShipBase& ship, const BoosterSettings& settings);

} // namespace scene
