/*
 * Registers a build function for pickups and hangs three booster effects under a ship. The build
 * function runs from its own copy of the settings and a shared clip set, and points each
 * Collectible at the sprite it works on. The effects start inactive and reach the game through the
 * list in the ship's booster manager. That manager and the ship's controller must therefore be set
 * before the effects are built.
 */
#include "scene/PickupTemplates.h"

#include "scene/SceneClips.h"
#include "scene/SceneDrawOrder.h"
#include "scene/TemplateLibrary.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/pickups/BoosterEffectManager.h"
#include "game/pickups/BoosterIEM.h"
#include "game/pickups/BoosterShield.h"
#include "game/pickups/BoosterSpeedUp.h"
#include "game/pickups/Collectible.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "scene/SceneLayers.h"

#include <memory>

namespace scene
{

const engine::Template& AddPickupTemplate(TemplateLibrary& library, const PickupSettings& settings)
{
    // The picture bobs gently so that a pickup reads as something to take.
    const auto clips = std::make_shared<SceneClips>(SceneClips::Load("Pickup"));
    // Both captures are held by value, so the build function stays usable after this call has
    // returned and the caller's settings are gone. The clips are read once, above, and every
    // pickup shares them.
    return library.Add("Collectible", [settings, clips](engine::GameObject& root) {
        root.AddComponent<engine::CircleCollider>(settings.TriggerRadius).SetIsTrigger(true);
        // The picture is a child with its own animator, while the contact disc sits on the root.
        // Its sprite starts with the box art, so a new pickup already has a picture before its
        // kind is chosen.
        engine::GameObject& picture = root.GetScene().CreateObject("Picture", &root.GetTransform());
        auto& sprite = picture.AddComponent<engine::SpriteRenderer>();
        sprite.Art = settings.BoxArt;
        sprite.Size = glm::vec2(settings.Size);
        sprite.SortingOrder = DRAW_PICKUP;
        auto& bob = picture.AddComponent<engine::Animator>();
        bob.AddState("Float", clips->State("Float"));
        bob.Play("Float");

        auto& collectible = root.AddComponent<game::Collectible>();
        collectible.Img = &sprite;
        collectible.SpriteCollectibleBoxe = settings.BoxArt;
        collectible.SpriteBoosterShield = settings.ShieldArt;
        collectible.SpriteBoosterSpeedUp = settings.SpeedUpArt;
        collectible.SpriteBoosterIEM = settings.PulseArt;
    });
}

namespace
{

// A hidden effect object under the ship with its picture and, when radius is above 0, a
// disc that only missiles meet.
engine::GameObject& _effectObject(game::SpaceShipBase& ship, const char* name, const std::string& art,
                                  float size, float radius, int sortingOrder)
{
    engine::GameObject& object = ship.GetScene().CreateObject(name, &ship.GetTransform());
    // Switched off before any component is added, so the effect is never active while half built.
    object.SetActive(false);
    if (!art.empty())
    {
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        sprite.Art = art;
        sprite.Size = glm::vec2(size);
        sprite.SortingOrder = sortingOrder;
    }
    if (radius > 0.0f)
    {
        object.Layer = LAYER_MISSILE_TARGET;
        auto& disc = object.AddComponent<engine::CircleCollider>(radius);
        disc.SetIsTrigger(true);
        // The mask is 1 << 10, the bit of LAYER_MISSILE alone. The ship's layer 0 is not in it, so
        // the ship does not touch its own bubble or ring.
        disc.SetCollidesWith(MISSILE_TARGET_MEETS);
    }
    return object;
}

} // namespace

void BuildBoosterEffects(game::SpaceShipBase& ship, const BoosterSettings& settings)
{
    game::BoosterEffectManager* manager = ship.BoosterEffectManager;
    // Without a manager nothing could reach the effects, so the ship is left as it was, with no
    // objects added.
    if (!manager)
        return;
    engine::Transform& follow = ship.GetTransform();

    engine::GameObject& bubble =
        _effectObject(ship, "ShieldBubble", settings.ShieldBubbleArt, settings.ShieldBubbleSize,
                      settings.ShieldBubbleRadius, DRAW_BOOSTER);
    auto& shield = bubble.AddComponent<game::BoosterShield>();
    shield.Type = game::LevelObjectTypeEnum::BOOSTER_SHIELD;
    shield.TimeEffect = settings.ShieldTime;
    shield.Parent = shield.FollowObject = &follow;

    // Empty art and a radius of 0 skip both branches of the helper, which leaves a bare object
    // that only carries the behaviour.
    engine::GameObject& boost = _effectObject(ship, "SpeedUp", "", 0.0f, 0.0f, DRAW_BOOSTER);
    auto& speedUp = boost.AddComponent<game::BoosterSpeedUp>();
    speedUp.Type = game::LevelObjectTypeEnum::BOOSTER_SPEED_UP;
    speedUp.TimeEffect = settings.SpeedUpTime;
    speedUp.SpaceShipController = ship.SpaceShipController;

    engine::GameObject& ring = _effectObject(ship, "IEMDistortion", settings.PulseWaveArt,
                                             settings.PulseWaveSize, settings.PulseWaveRadius, DRAW_BOOSTER);
    auto& pulse = ring.AddComponent<game::BoosterIEM>();
    pulse.Type = game::LevelObjectTypeEnum::BOOSTER_IEM;
    pulse.TimeEffect = settings.PulseTime;
    pulse.Parent = pulse.FollowObject = &follow;
    // This is the disc the helper added, so it is there only when PulseWaveRadius is above 0.
    pulse.Wave = ring.GetComponent<engine::CircleCollider>();

    // The assignment replaces the whole list.
    manager->AllBoosterAvailable = {&shield, &speedUp, &pulse};
}

} // namespace scene
