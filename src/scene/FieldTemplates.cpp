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
#include "game/world/LevelObjectDisplayer.h"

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
    return rgba.size() == 4 ? glm::vec4(rgba[0], rgba[1], rgba[2], rgba[3]) : glm::vec4(1.0f);
}

} // namespace

engine::GameObject& BuildTower(engine::Scene& scene, const FieldSettings& settings, engine::Transform* parent)
{
    engine::GameObject& tower = scene.CreateObject("Tower", parent);
    engine::GameObject& zone = _addTrigger(tower, "TourControlZone", settings.TowerZoneRadius);
    _addSprite(zone, "Picture", "field/tower-zone.svg", glm::vec2(settings.TowerZoneSize), DRAW_FIELD_GLOW);
    _addSprite(tower, "Picture", "field/tower.svg", glm::vec2(settings.TowerSize), DRAW_TOWER);
    engine::GameObject& collider = scene.CreateObject("TourControlCollider", &tower.GetTransform());
    collider.Layer = LAYER_MISSILE_TARGET;
    auto& disc = collider.AddComponent<engine::CircleCollider>(settings.TowerColliderRadius);
    disc.SetIsTrigger(true);
    disc.SetCollidesWith(MISSILE_TARGET_MEETS);
    return tower;
}

FieldTemplates AddFieldTemplates(TemplateLibrary& library, const FieldSettings& settings)
{
    FieldTemplates templates;
    for (const PlanetSetting& planet : settings.Planets)
    {
        templates.Planets.push_back(&library.Add("Planet", [planet](engine::GameObject& root) {
            root.AddComponent<game::LevelObjectDisplayer>().Type = game::LevelObjectTypeEnum::PLANET_1;
            _addSprite(root, "Glow", "field/planet-glow.svg",
                       glm::vec2(planet.Diameter * M_PLANET_GLOW_SCALE), DRAW_FIELD_GLOW)
                .Color = _color(planet.GlowColor);
            _addSprite(root, "Picture", planet.Art, glm::vec2(planet.Diameter), DRAW_FIELD);
            _addTrigger(root, "PlanetDestCollider", planet.CoreRadius);
            _addTrigger(root, "PlanetZone", planet.ZoneRadius);
        }));
    }

    int rockIndex = 0;
    for (const RockSetting& rock : settings.Rocks)
    {
        if (rockIndex >= M_ROCK_KINDS)
        {
            engine::Log::Warning("[FieldTemplates] Only " + std::to_string(M_ROCK_KINDS) +
                                 " rock kinds exist: rock '" + rock.Art + "' is left out");
            break;
        }
        const auto kind = static_cast<game::LevelObjectTypeEnum>(
            static_cast<int>(game::LevelObjectTypeEnum::ROCK_1) + rockIndex++);
        templates.Planets.push_back(&library.Add("Rock", [rock, kind](engine::GameObject& root) {
            root.AddComponent<game::LevelObjectDisplayer>().Type = kind;
            _addSprite(root, "Picture", rock.Art, glm::vec2(rock.Diameter), DRAW_FIELD);
            _addSprite(root, "Core", rock.CoreArt, glm::vec2(rock.Diameter), DRAW_FIELD_CORE);
            _addTrigger(root, "RockDestCollider", rock.CoreRadius);
        }));
    }

    templates.BlackHoles.push_back(&library.Add("BlackHole", [settings](engine::GameObject& root) {
        root.AddComponent<game::LevelObjectDisplayer>().Type = game::LevelObjectTypeEnum::BLACKHOLE_1;
        root.AddComponent<engine::CircleCollider>(settings.BlackHoleRadius).SetIsTrigger(true);
        _addSprite(root, "Swirl", "field/blackhole-swirl.svg", glm::vec2(settings.BlackHoleSwirlSize),
                   DRAW_FIELD_GLOW);
        _addSprite(root, "Picture", "field/blackhole.svg", glm::vec2(settings.BlackHoleSize), DRAW_FIELD);
    }));
    return templates;
}

} // namespace scene
