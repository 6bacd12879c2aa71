/*
 * Assembles the player's ship as a small tree of scene objects and wires its components together.
 * BuildPlayerShip makes the root with its body and contact disc, has AddShipLook hang the shadow
 * and picture under it, then adds the flame and two trails. The controller and ship components
 * come last, because they take pointers to the parts made before them. Those pointers are kept
 * while more components are added, so the code relies on components staying at a fixed address.
 */
#include "scene/ShipTemplates.h"

#include "scene/SceneClips.h"
#include "scene/SceneDrawOrder.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/pickups/BoosterEffectManager.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/ship/TrailRotateManager.h"

namespace scene
{
namespace
{

// A thin ribbon, cyan at the ship fading to nothing at its tail; its length (Time) is the
// trail manager's to drive, from nothing.
engine::TrailRenderer& _addTrail(engine::Scene& scene, engine::Transform& parent, const char* name,
                                 glm::vec2 position, float width)
{
    engine::GameObject& object = scene.CreateObject(name, &parent);
    object.GetTransform().SetLocalPosition(glm::vec3(position, 0.0f));
    auto& trail = object.AddComponent<engine::TrailRenderer>();
    trail.Time = 0.0f;
    trail.Width = width;
    trail.MinVertexDistance = 0.08f;
    trail.WidthOverLength = engine::FloatCurve::Ramp(1.0f, 0.2f);
    // Each key pairs a place along the ribbon with an RGBA colour: alpha drops from 0.9 to 0.55 at
    // 0.4 of the way, then to 0 at the end.
    trail.ColorOverLength = {{0.0f, glm::vec4(0.55f, 0.95f, 1.0f, 0.9f)},
                             {0.4f, glm::vec4(0.01f, 0.87f, 1.0f, 0.55f)},
                             {1.0f, glm::vec4(0.01f, 0.5f, 1.0f, 0.0f)}};
    trail.SortingOrder = DRAW_TRAIL;
    return trail;
}

} // namespace

// Builds two branches under root: ShadowAnchor with Shadow below it, and Picture. Both sprites use
// the same art in a size by size square, so the shadow matches the ship's outline. The returned
// pointers refer to components held by the scene's objects.
ShipLook AddShipLook(engine::GameObject& root, const std::string& art, float size, glm::vec2 shadowOffset,
                     float shadowAlpha, int sortingOrder)
{
    engine::Scene& scene = root.GetScene();
    ShipLook look;

    // The flight controller slides the shadow sideways from its rest place during turns
    // (its local position), so the rest offset sits on an anchor above it.
    engine::GameObject& anchor = scene.CreateObject("ShadowAnchor", &root.GetTransform());
    anchor.GetTransform().SetLocalPosition(glm::vec3(shadowOffset, 0.0f));
    engine::GameObject& shadow = scene.CreateObject("Shadow", &anchor.GetTransform());
    // ChangeShipSprite paints the shadow opaque black: its see-through is an Opacity.
    shadow.AddComponent<engine::Opacity>().Value = shadowAlpha;
    look.Shadow = &shadow.AddComponent<engine::SpriteRenderer>();
    look.Shadow->Art = art;
    look.Shadow->Size = glm::vec2(size);
    look.Shadow->Color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    // Keeps the shadow at a fixed distance from its picture in the draw order: passing DRAW_SHIP
    // gives exactly DRAW_SHADOW, and any other order shifts both by the same amount.
    look.Shadow->SortingOrder = sortingOrder - (DRAW_SHIP - DRAW_SHADOW);

    engine::GameObject& picture = scene.CreateObject("Picture", &root.GetTransform());
    look.Picture = &picture.AddComponent<engine::SpriteRenderer>();
    look.Picture->Art = art;
    look.Picture->Size = glm::vec2(size);
    look.Picture->SortingOrder = sortingOrder;
    return look;
}

game::SpaceShipBase& BuildPlayerShip(engine::Scene& scene, const ShipSettings& settings,
                                     const SceneClips& flameClips, engine::Transform* parent)
{
    engine::GameObject& ship = scene.CreateObject("SpaceShipMain", parent);

    auto& body = ship.AddComponent<engine::Rigidbody>();
    body.SetMass(settings.Mass);
    body.SetLinearDamping(settings.LinearDamping);
    // The controller turns the ship itself; contacts must not spin it.
    body.SetFreezeRotation(true);
    // With the default settings the disc reaches 0.55 from the centre while the picture reaches
    // 0.75, so the edge of the art can overlap something without a contact.
    ship.AddComponent<engine::CircleCollider>(settings.TriggerRadius).SetIsTrigger(true);

    // front() needs at least one skin; settings that come through SceneSettings::Load or FromJson
    // have one, since an empty list is replaced there.
    const ShipLook look =
        AddShipLook(ship, settings.Skins.front(), settings.Size,
                    {settings.ShadowOffsetX, settings.ShadowOffsetY}, settings.ShadowAlpha, DRAW_SHIP);

    engine::GameObject& flame = scene.CreateObject("Flame", &ship.GetTransform());
    // By default the flame is 0.84 long and centred at -0.98, so it spans -0.56 to -1.40. The
    // ship's square ends at -0.75, which leaves 0.19 of overlap and no gap at the tail.
    flame.GetTransform().SetLocalPosition({0.0f, settings.FlameOffsetY, 0.0f});
    auto& flameSprite = flame.AddComponent<engine::SpriteRenderer>();
    flameSprite.Art = settings.FlameArt;
    flameSprite.Size = {settings.FlameWidth, settings.FlameLength};
    flameSprite.SortingOrder = DRAW_FLAME;
    auto& flicker = flame.AddComponent<engine::Animator>();
    flicker.AddState("Burn", flameClips.State("Burn"));
    flicker.Play("Burn");

    engine::GameObject& trails = scene.CreateObject("Trails", &ship.GetTransform());
    auto& trailManager = trails.AddComponent<game::TrailRotateManager>();
    // The two trails mirror each other across the centre line, at (-0.5, -0.35) and (0.5, -0.35)
    // by default; the manager needs both pointers to drive their length.
    trailManager.TrailLeft =
        &_addTrail(scene, trails.GetTransform(), "TrailLeft",
                   {-settings.TrailSideOffset, settings.TrailOffsetY}, settings.TrailWidth);
    trailManager.TrailRight =
        &_addTrail(scene, trails.GetTransform(), "TrailRight",
                   {settings.TrailSideOffset, settings.TrailOffsetY}, settings.TrailWidth);

    auto& controller = ship.AddComponent<game::SpaceShipController>();
    controller.SpaceShipRb = &body;
    controller.SpaceShipShadow = look.Shadow;
    controller.MaxVelocty = settings.MaxVelocty;
    controller.TouchRotationSpeed = settings.TouchRotationSpeed;
    controller.MaxRotationSpeed = settings.MaxRotationSpeed;
    controller.TrailManager = &trailManager;

    auto& spaceShip = ship.AddComponent<game::SpaceShipBase>();
    // The shadow renderer given here is the one the controller already holds, so both components
    // act on the same object. MotorFx takes the whole flame object, not just its sprite, which
    // puts the animator within reach too.
    spaceShip.SpaceShipSprite = look.Picture;
    spaceShip.SpaceShipShadowSprite = look.Shadow;
    spaceShip.SpaceShipController = &controller;
    spaceShip.BoosterEffectManager = &ship.AddComponent<game::BoosterEffectManager>();
    spaceShip.MotorFx = &flame;
    return spaceShip;
}

} // namespace scene
