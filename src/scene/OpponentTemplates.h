// The opponents the level generator makes dormant for each level: three missile templates
// (levels 1, 2, 3, in that order) and the pirate ship templates.
//   A missile is one object whose name carries both "Missile" and "DestCollider": the
//   ship, the pirates, other missiles and the black holes know it by them. It carries its
//   controller, its body and its damaging trigger on the missile layer.
//   A pirate ("PirateShip": the pickups and missiles know it by "Pirate") carries its
//   agent script, its navigation agent, its ship body and a kinematic body so that it
//   meets the field's triggers.
#pragma once

#include "scene/SceneSettings.h"

#include <array>
#include <vector>

namespace engine
{
class Template;
}

namespace scene
{

class TemplateLibrary;

struct OpponentTemplates
{
    std::vector<const engine::Template*> Missiles; // levels 1, 2, 3
    std::vector<const engine::Template*> Pirates;
};

// Adds the missile and pirate templates to the library.
OpponentTemplates AddOpponentTemplates(TemplateLibrary& library, const OpponentSettings& settings,
                                       const ShipSettings& ship);
// The radius the pirates' navigation mesh is carved to around each kind of field object
// (PLANET_1 to BLACKHOLE_1): its deadly core, or a black hole's swirl, and a margin.
std::array<float, 6> ObstacleRadii(const FieldSettings& field, const OpponentSettings& settings);

} // namespace scene
