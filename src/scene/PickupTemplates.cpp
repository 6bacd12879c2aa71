#include "scene/PickupTemplates.h"

#include "scene/SceneDrawOrder.h"
#include "scene/TemplateLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/pickups/Collectible.h"

namespace scene
{

const engine::Template& AddPickupTemplate(TemplateLibrary& library, const PickupSettings& settings)
{
    return library.Add("Collectible", [settings](engine::GameObject& root) {
        root.AddComponent<engine::CircleCollider>(settings.TriggerRadius).SetIsTrigger(true);
        engine::GameObject& picture = root.GetScene().CreateObject("Picture", &root.GetTransform());
        auto& sprite = picture.AddComponent<engine::SpriteRenderer>();
        sprite.Art = settings.BoxArt;
        sprite.Size = glm::vec2(settings.Size);
        sprite.SortingOrder = DRAW_PICKUP;

        auto& collectible = root.AddComponent<game::Collectible>();
        collectible.Img = &sprite;
        collectible.SpriteCollectibleBoxe = settings.BoxArt;
        collectible.SpriteBoosterShield = settings.ShieldArt;
        collectible.SpriteBoosterSpeedUp = settings.SpeedUpArt;
        collectible.SpriteBoosterIEM = settings.PulseArt;
    });
}

} // namespace scene
