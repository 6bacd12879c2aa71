#include "scene/PickupTemplates.h"

#include "scene/SceneClips.h"
#include "scene/SceneDrawOrder.h"
#include "scene/TemplateLibrary.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/pickups/Collectible.h"

#include <memory>

namespace scene
{

const engine::Template& AddPickupTemplate(TemplateLibrary& library, const PickupSettings& settings)
{
    // The picture bobs gently so that a pickup reads as something to take.
    const auto clips = std::make_shared<SceneClips>(SceneClips::Load("Pickup"));
    return library.Add("Collectible", [settings, clips](engine::GameObject& root) {
        root.AddComponent<engine::CircleCollider>(settings.TriggerRadius).SetIsTrigger(true);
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

} // namespace scene
