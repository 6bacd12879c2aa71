/*
 * Builds the control tower straight into the scene, and registers builders for the planets, rocks
 * and black hole that are made later. The small helpers hang a sprite or a trigger disc on a child
 * object, so a root can carry several of them. Planets share one template that holds every look,
 * while a rock kind gets a template of its own. The builders keep copies of their settings, so
 * they do not depend on the caller's object.
 */
#include "scene/FieldTemplates.h"

#include "scene/SceneDrawOrder.h"
#include "scene/SceneLayers.h"
#include "scene/TemplateLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/LevelObjectTypeEnum.h"
#include "game/world/BlackHole.h"
#include "game/world/LevelObjectDisplayer.h"
#include "game/world/PlanetZoomAttraction.h"
#include "game/world/RotatingRock.h"

#include <string>

namespace scene
{
namespace
{

constexpr int M_ROCK_KINDS = 4;              // ROCK_1 … ROCK_4
constexpr float M_PLANET_GLOW_SCALE = 1.55f; // the glow's size over the planet's

engine::SpriteRenderer& _addSprite(engine::GameObject& parent, const char* name, const std::string& art,
                                   glm::vec2 size, int sortingOrder)
{
    engine::GameObject& object = parent.GetScene().CreateObject(name, &parent.GetTransform());
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.Art = art;
    sprite.Size = size;
    sprite.SortingOrder = sortingOrder;
    return sprite;
}

engine::GameObject& _addTrigger(engine::GameObject& parent, const char* name, float radius)
{
    engine::GameObject& object = parent.GetScene().CreateObject(name, &parent.GetTransform());
    object.AddComponent<engine::CircleCollider>(radius).SetIsTrigger(true);
    return object;
}

glm::vec4 _color(const std::vector<float>& rgba)
{
    // A colour that does not have exactly four parts, such as an empty list or plain RGB, becomes
    // opaque white, which also keeps the indexing in range.
    return rgba.size() == 4 ? glm::vec4(rgba[0], rgba[1], rgba[2], rgba[3]) : glm::vec4(1.0f);
}

} // namespace

engine::GameObject& BuildTower(engine::Scene& scene, const FieldSettings& settings, engine::Transform* parent)
{
    engine::GameObject& tower = scene.CreateObject("Tower", parent);
    // The zone's picture hangs under the zone, not the tower, so it stays with the trigger it
    // shows.
    engine::GameObject& zone = _addTrigger(tower, "TourControlZone", settings.TowerZoneRadius);
    _addSprite(zone, "Picture", "field/tower-zone.svg", glm::vec2(settings.TowerZoneSize), DRAW_FIELD_GLOW);
    _addSprite(tower, "Picture", "field/tower.svg", glm::vec2(settings.TowerSize), DRAW_TOWER);
    engine::GameObject& collider = scene.CreateObject("TourControlCollider", &tower.GetTransform());
    // The layer belongs to the object, so this disc has an object of its own: the tower's root and
    // its delivery zone keep their own layer, and the ship can still meet the zone.
    collider.Layer = LAYER_MISSILE_TARGET;
    auto& disc = collider.AddComponent<engine::CircleCollider>(settings.TowerColliderRadius);
    disc.SetIsTrigger(true);
    disc.SetCollidesWith(MISSILE_TARGET_MEETS);
    return tower;
}

FieldTemplates AddFieldTemplates(TemplateLibrary& library, const FieldSettings& settings)
{
    FieldTemplates templates;
    // One planet template: the streaming makes every planet from it, and each new one picks
    // its look (picture, glow colour, size) among the planet settings. The core and the
    // zone keep the proportions of the first planet.
    if (!settings.Planets.empty())
    {
        templates.Planets.push_back(&library.Add("Planet", [settings](engine::GameObject& root) {
            const PlanetSetting& first = settings.Planets.front();
            auto& displayer = root.AddComponent<game::LevelObjectDisplayer>();
            // Every planet carries this one kind, whatever look it takes, because they come from
            // the same template.
            displayer.Type = game::LevelObjectTypeEnum::PLANET_1;
            for (const PlanetSetting& planet : settings.Planets)
            {
                // The three lists run in step: entry i of each describes planet i, so a new look
                // has to be added to all of them.
                displayer.AllSprites.push_back(planet.Art);
                displayer.ColorPerMaterial.push_back(_color(planet.GlowColor));
                displayer.ScalePerSprite.push_back(planet.Diameter);
            }
            displayer.GlowSR = &_addSprite(root, "Glow", "field/planet-glow.svg",
                                           glm::vec2(M_PLANET_GLOW_SCALE), DRAW_FIELD_GLOW);
            // The picture is one unit wide and the look's diameter scales it, so the sizes under
            // this root are shares of a diameter.
            displayer.SpriteRender = &_addSprite(root, "Picture", first.Art, glm::vec2(1.0f), DRAW_FIELD);
            // With a first planet of diameter 4 and core radius 1.5 the share is 0.375, so a look
            // of diameter 6 gets a core of 2.25. The first diameter must not be zero, as both
            // radii are divided by it.
            _addTrigger(root, "PlanetDestCollider", first.CoreRadius / first.Diameter);
            _addTrigger(root, "PlanetZone", first.ZoneRadius / first.Diameter)
                .AddComponent<game::PlanetZoomAttraction>();
        }));
    }

    int rockIndex = 0;
    for (const RockSetting& rock : settings.Rocks)
    {
        // Going on would give a fifth rock a kind past ROCK_4. The loop ends at the first rock too
        // many, so the warning comes once and names that rock.
        if (rockIndex >= M_ROCK_KINDS)
        {
            engine::Log::Warning("[FieldTemplates] Only " + std::to_string(M_ROCK_KINDS) +
                                 " rock kinds exist: rock '" + rock.Art + "' is left out");
            break;
        }
        // The kind follows the place in the settings: the third rock has index 2 and becomes
        // ROCK_3. This needs the rock kinds to have consecutive values in the enum, and reordering
        // the settings changes which picture belongs to which kind.
        const auto kind = static_cast<game::LevelObjectTypeEnum>(
            static_cast<int>(game::LevelObjectTypeEnum::ROCK_1) + rockIndex++);
        const game::MinMaxPair spin = settings.RockSpin.Pair();
        // The rock is captured by copy, since the loop's reference must not be relied on when the
        // builder runs later.
        templates.Planets.push_back(&library.Add("Rock", [rock, kind, spin](engine::GameObject& root) {
            root.AddComponent<game::LevelObjectDisplayer>().Type = kind;
            // The pictures spin, not the root: its deadly disc stays put in the physics world.
            engine::SpriteRenderer& picture =
                _addSprite(root, "Picture", rock.Art, glm::vec2(rock.Diameter), DRAW_FIELD);
            engine::SpriteRenderer& core =
                _addSprite(root, "Core", rock.CoreArt, glm::vec2(rock.Diameter), DRAW_FIELD_CORE);
            auto& rotating = picture.Object().AddComponent<game::RotatingRock>();
            rotating.SpeedMinMax = spin;
            // The core is a sibling of the picture and would not turn with it, so the rotation is
            // handed its transform as well.
            rotating.RockTransform = &core.GetTransform();
            _addTrigger(root, "RockDestCollider", rock.CoreRadius);
        }));
    }

    // Added whatever the planet and rock settings hold, so the black hole list has one entry even
    // when the other list is empty.
    templates.BlackHoles.push_back(&library.Add("BlackHole", [settings](engine::GameObject& root) {
        root.AddComponent<game::LevelObjectDisplayer>().Type = game::LevelObjectTypeEnum::BLACKHOLE_1;
        // The trigger sits on the root itself here, beside the BlackHole component, and not on a
        // child as with planets and rocks.
        root.AddComponent<engine::CircleCollider>(settings.BlackHoleRadius).SetIsTrigger(true);
        auto& hole = root.AddComponent<game::BlackHole>();
        hole.PullRadius = settings.BlackHolePullRadius;
        hole.GravitationalPull = settings.BlackHoleGravitationalPull;
        hole.MinRadius = settings.BlackHoleMinRadius;
        hole.DistanceMultiplier = settings.BlackHoleDistanceMultiplier;
        // The mask joins two layers, so missiles are pulled along with objects on the default
        // layer. The tower's missile target is on neither, and an object moved to a new layer
        // would no longer be pulled unless that layer is added here.
        hole.LayersToPull = LayerMask(LAYER_DEFAULT) | LayerMask(LAYER_MISSILE);
        _addSprite(root, "Swirl", "field/blackhole-swirl.svg", glm::vec2(settings.BlackHoleSwirlSize),
                   DRAW_FIELD_GLOW);
        _addSprite(root, "Picture", "field/blackhole.svg", glm::vec2(settings.BlackHoleSize), DRAW_FIELD);
    }));
    return templates;
}

} // namespace scene
