#include "scene/OpponentTemplates.h"

#include "scene/SceneDrawOrder.h"
#include "scene/SceneLayers.h"
#include "scene/ShipTemplates.h"
#include "scene/TemplateLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/opponents/SimpleAgentScript.h"
#include "game/ship/Pirate.h"

#include <string>

namespace scene
{
namespace
{

// The exhaust puffs a missile leaves behind it: emitted backwards, they stay where they
// were left and fade.
void _addExhaust(engine::GameObject& missile, float size)
{
    engine::GameObject& object = missile.GetScene().CreateObject("Exhaust", &missile.GetTransform());
    object.GetTransform().SetLocalPosition({0.0f, -size * 0.45f, 0.0f});
    auto& exhaust = object.AddComponent<engine::ParticleSystem>();
    exhaust.Art = "opponents/missile-exhaust.svg";
    exhaust.Looping = true;
    exhaust.Rate = 40.0f;
    exhaust.MaxParticles = 32;
    exhaust.EmitAngle = -90.0f;
    exhaust.Spread = 20.0f;
    exhaust.Speed = {0.5f, 1.5f};
    exhaust.StartSize = {size * 0.25f, size * 0.4f};
    exhaust.Lifetime = {0.35f, 0.6f};
    exhaust.SizeOverLife = engine::FloatCurve::Ramp(1.0f, 2.0f);
    exhaust.ColorOverLife = {{0.0f, glm::vec4(1.0f, 0.85f, 0.5f, 0.9f)},
                             {1.0f, glm::vec4(0.7f, 0.5f, 0.5f, 0.0f)}};
    exhaust.SortingOrder = DRAW_TRAIL;
}

} // namespace

OpponentTemplates AddOpponentTemplates(TemplateLibrary& library, const OpponentSettings& settings,
                                       const ShipSettings& ship)
{
    OpponentTemplates templates;
    for (const std::string& art : settings.MissileArts)
    {
        templates.Missiles.push_back(
            &library.Add("MissileDestCollider", [settings, art](engine::GameObject& root) {
                root.Layer = LAYER_MISSILE;
                root.AddComponent<engine::Rigidbody>();
                root.AddComponent<engine::CircleCollider>(settings.MissileRadius).SetIsTrigger(true);
                engine::GameObject& picture = root.GetScene().CreateObject("Picture", &root.GetTransform());
                auto& sprite = picture.AddComponent<engine::SpriteRenderer>();
                sprite.Art = art;
                sprite.Size = glm::vec2(settings.MissileSize);
                sprite.SortingOrder = DRAW_OPPONENT;
                _addExhaust(root, settings.MissileSize);
                root.AddComponent<game::MissileControllerV2>();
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
                root.AddComponent<game::SimpleAgentScript>();
            }));
    }
    return templates;
}

} // namespace scene
