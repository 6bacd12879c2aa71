// The field: the control tower at the centre of the map, and the planet, rock and black
// hole templates that the level generator records in its slots (each tagged with its kind
// by a LevelObjectDisplayer) and the scenery streaming shows near the ship.
//   Tower: "TourControlZone" is the delivery trigger the ship saves its boxes in;
//          "TourControlCollider" is what missiles blow up on (only missiles meet it).
//   Planets and rocks: a deadly core ("…DestCollider") inside the picture; planets also
//          have a wider zone that zooms in and slows the game.
#pragma once

#include "scene/SceneSettings.h"

#include <vector>

namespace engine
{
class GameObject;
class Scene;
class Template;
class Transform;
} // namespace engine

namespace scene
{

class TemplateLibrary;

struct FieldTemplates
{
    std::vector<const engine::Template*> Planets; // planets and rocks
    std::vector<const engine::Template*> BlackHoles;
};

// Builds the control tower at the origin under parent and returns its root.
engine::GameObject& BuildTower(engine::Scene& scene, const FieldSettings& settings,
                               engine::Transform* parent);
// Adds the planet, rock and black hole templates to the library.
FieldTemplates AddFieldTemplates(TemplateLibrary& library, const FieldSettings& settings);

} // namespace scene
