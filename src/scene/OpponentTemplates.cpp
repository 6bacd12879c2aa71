/*
 * Registers a missile template per level and a pirate template per ship art, and works out how far
 * the pirates' navigation keeps from field objects. A builder puts a body, a trigger, pictures and
 * a controller on the root it is given, then copies numbers from the settings into the components'
 * fields. The builders hold their own copies of the settings. The returned lists follow the order
 * of the settings' lists, which is how a level finds its missile. ObstacleRadii stands apart from
 * the templates and fills a table indexed by LevelObjectTypeEnum.
 */
#include "scene/OpponentTemplates.h"

#include "scene/SceneDrawOrder.h"
#include "scene/SceneLayers.h"
#include "scene/ShipTemplates.h"
#include "scene/TemplateLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/LevelObjectTypeEnum.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/opponents/SimpleAgentScript.h"
#include "game/ship/Pirate.h"

#include <algorithm>
#include <string>

namespace scene
{
namespace
{

// The exhaust: a flame at the tail in the kind's colour and the puffs it leaves behind,
// emitted backwards, staying where they were left and fading.
engine::ParticleSystem& _addExhaust(engine::GameObject& missile, const OpponentSettings& settings, float size,
                                    glm::vec4 color)
{
    engine::Scene& scene = missile.GetScene();
    engine::GameObject& flame = scene.CreateObject("Flame", &missile.GetTransform());
    // Offsets and sizes here are fractions of the missile's picture size, so a scaled missile
    // keeps its proportions. With size 2 the flame sits 1.36 behind the centre and measures 0.6 by
    // 1.2.
    flame.GetTransform().SetLocalPosition({0.0f, -size * 0.68f, 0.0f});
    auto& picture = flame.AddComponent<engine::SpriteRenderer>();
    picture.Art = settings.MissileFlameArt;
    picture.Size = glm::vec2(size * 0.3f, size * 0.6f);
    picture.Color = color;
    picture.SortingOrder = DRAW_TRAIL;

    engine::GameObject& object = scene.CreateObject("Exhaust", &missile.GetTransform());
    object.GetTransform().SetLocalPosition({0.0f, -size * 0.5f, 0.0f});
    auto& exhaust = object.AddComponent<engine::ParticleSystem>();
    exhaust.Art = "opponents/missile-exhaust.svg";
    exhaust.Looping = true;
    exhaust.Rate = 45.0f;
    // At 45 puffs a second living at most 0.4 seconds, about 18 are alive at once, so this cap
    // does not thin the trail. Raise it along with the rate or the lifetime.
    exhaust.MaxParticles = 24;
    exhaust.EmitAngle = -90.0f;
    exhaust.Spread = 25.0f;
    exhaust.Speed = {0.5f, 1.5f};
    exhaust.StartSize = {size * 0.25f, size * 0.4f};
    exhaust.Lifetime = {0.2f, 0.4f};
    exhaust.SizeOverLife = engine::FloatCurve::Ramp(1.0f, 2.2f);
    // The puffs take the tint's red, green and blue but not its alpha: they start at 0.85 and fade
    // to 0 while the colour halves.
    exhaust.ColorOverLife = {{0.0f, glm::vec4(glm::vec3(color), 0.85f)},
                             {1.0f, glm::vec4(glm::vec3(color) * 0.5f, 0.0f)}};
    exhaust.SortingOrder = DRAW_TRAIL;
    return exhaust;
}

} // namespace

OpponentTemplates AddOpponentTemplates(TemplateLibrary& library, const OpponentSettings& settings,
                                       const ShipSettings& ship)
{
    OpponentTemplates templates;
    // The shorter list decides: three arts and two flights give two templates. The index also
    // becomes the missile type, so both lists must be in level order.
    for (std::size_t level = 0; level < settings.MissileArts.size() && level < settings.MissileFlights.size();
         ++level)
    {
        const std::string art = settings.MissileArts[level];
        const MissileFlightSetting flight = settings.MissileFlights[level];
        const auto type = static_cast<game::MissileTypeEnum>(level);
        // The captures are copies, so the builder does not depend on this call's locals or
        // arguments when it runs.
        templates.Missiles.push_back(
            &library.Add("MissileDestCollider", [settings, art, flight, type](engine::GameObject& root) {
                root.Layer = LAYER_MISSILE;
                root.AddComponent<engine::Rigidbody>();
                const float size = settings.MissileSize * flight.Scale;
                root.AddComponent<engine::CircleCollider>(settings.MissileRadius * flight.Scale)
                    .SetIsTrigger(true);
                engine::GameObject& picture = root.GetScene().CreateObject("Picture", &root.GetTransform());
                auto& sprite = picture.AddComponent<engine::SpriteRenderer>();
                sprite.Art = art;
                sprite.Size = glm::vec2(size);
                sprite.SortingOrder = DRAW_OPPONENT;
                auto& missile = root.AddComponent<game::MissileControllerV2>();
                missile.MissileType = type;
                // The four channels are read by index without a check, so a flight's ExhaustColor
                // must hold at least four floats.
                const std::vector<float>& c = flight.ExhaustColor;
                missile.MotorFX = &_addExhaust(root, settings, size, glm::vec4(c[0], c[1], c[2], c[3]));
                missile.MinMovingSpeed = flight.MinSpeed;
                missile.MaxMovingSpeed = flight.MaxSpeed;
                missile.MinRotatingSpeed = flight.MinSteering;
                missile.MaxRotatingSpeed = flight.MaxSteering;
                missile.MaxTurnRate = flight.TurnRate;
            }));
    }
    for (const std::string& art : settings.PirateArts)
    {
        templates.Pirates.push_back(
            &library.Add("PirateShip", [settings, ship, art](engine::GameObject& root) {
                auto& body = root.AddComponent<engine::Rigidbody>();
                body.SetIsKinematic(true);
                root.AddComponent<engine::CircleCollider>(settings.PirateRadius).SetIsTrigger(true);
                const ShipLook look =
                    AddShipLook(root, art, settings.PirateSize, {ship.ShadowOffsetX, ship.ShadowOffsetY},
                                ship.ShadowAlpha, DRAW_OPPONENT);
                auto& pirate = root.AddComponent<game::Pirate>();
                pirate.SpaceShipSprite = look.Picture;
                pirate.SpaceShipShadowSprite = look.Shadow;
                auto& agent = root.AddComponent<engine::NavigationAgent>();
                agent.Speed = settings.PirateAgentSpeed;
                agent.Acceleration = settings.PirateAcceleration;
                agent.AngularSpeed = settings.PirateTurnRate;
                agent.Radius = settings.PirateAgentRadius;
                auto& script = root.AddComponent<game::SimpleAgentScript>();
                // The script works through its neighbours on the same root, so the agent and the
                // pirate must be added before it is wired.
                script.Agent = &agent;
                script.SpaceShipBase = &pirate;
                script.Speed = settings.PiratePush;
            }));
    }
    return templates;
}

// The enum's value is the index into the result, so the kinds from PLANET_1 to BLACKHOLE_1 must
// have values from 0 to 5. A kind without a setting keeps radius 0.
std::array<float, 6> ObstacleRadii(const FieldSettings& field, const OpponentSettings& settings)
{
    std::array<float, 6> radii{};
    // A planet slot may be shown with any planet look: it keeps the pirates off the largest.
    float planet = 0.0f;
    for (const PlanetSetting& look : field.Planets)
        planet = std::max(planet, look.CoreRadius);
    // Without planet looks the slot stays 0 instead of becoming the bare margin. With cores of 1.5
    // and 2 and a margin of 0.5 it becomes 2.5.
    if (planet > 0.0f)
        radii[static_cast<int>(game::LevelObjectTypeEnum::PLANET_1)] = planet + settings.ObstacleMargin;
    // The rock kinds must be consecutive and end just before BLACKHOLE_1. If ROCK_1 were 1 and
    // BLACKHOLE_1 were 5, there would be four rock slots, and a fifth rock setting would be
    // ignored rather than written over the black hole's slot.
    const int rocks = static_cast<int>(game::LevelObjectTypeEnum::BLACKHOLE_1) -
                      static_cast<int>(game::LevelObjectTypeEnum::ROCK_1);
    for (int i = 0; i < rocks && i < static_cast<int>(field.Rocks.size()); ++i)
        radii[static_cast<int>(game::LevelObjectTypeEnum::ROCK_1) + i] =
            field.Rocks[static_cast<std::size_t>(i)].CoreRadius + settings.ObstacleMargin;
    // Black holes pull and shrink whatever comes close: pirates keep out of the visible disc
    // and the swirl around it.
    radii[static_cast<int>(game::LevelObjectTypeEnum::BLACKHOLE_1)] =
        0.5f * field.BlackHoleSwirlSize + settings.ObstacleMargin;
    return radii;
}

} // namespace scene
