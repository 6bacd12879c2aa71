/*
 * Builds the ghost ship as nested objects: the root carries the script, and a body below it
 * carries the fade, with the picture and the tail that leaves the trail as its children, so that
 * moving or fading the body takes both along.
 */
#include "scene/GhostTemplates.h"

#include "scene/SceneDrawOrder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/ghost/GhostShip.h"

namespace scene
{
namespace
{
// A pale cyan see-through copy of the ship: plainly a ship, plainly not the player's.
constexpr glm::vec4 M_GHOST_TINT{0.72f, 0.95f, 1.0f, 0.55f};
constexpr float M_TRAIL_WIDTH_OF_SHIP = 0.28f; // of the ship's size
constexpr float M_TRAIL_S = 0.9f;              // seconds of trail behind it
} // namespace

game::GhostShip& BuildGhostShip(engine::Scene& scene, const ShipSettings& settings)
{
    engine::GameObject& root = scene.CreateObject("Ghost");
    engine::GameObject& body = scene.CreateObject("GhostBody", &root.GetTransform());
    auto& fade = body.AddComponent<engine::Opacity>();

    // The trail leaves from the ship's tail, as its engine's would.
    engine::GameObject& tail = scene.CreateObject("GhostTrail", &body.GetTransform());
    tail.GetTransform().SetLocalPosition({0.0f, settings.TrailOffsetY, 0.0f});
    auto& trail = tail.AddComponent<engine::TrailRenderer>();
    trail.Time = M_TRAIL_S;
    // The trail scales with the ship: a ship of size 2 gets one 0.56 wide.
    trail.Width = settings.Size * M_TRAIL_WIDTH_OF_SHIP;
    trail.MinVertexDistance = 0.08f;
    // Over its length the trail narrows to 15% of its width while its alpha falls from 0.5 through
    // 0.25 to 0, so it ends without a visible edge.
    trail.WidthOverLength = engine::FloatCurve::Ramp(1.0f, 0.15f);
    trail.ColorOverLength = {{0.0f, glm::vec4(0.78f, 0.97f, 1.0f, 0.5f)},
                             {0.5f, glm::vec4(0.3f, 0.85f, 1.0f, 0.25f)},
                             {1.0f, glm::vec4(0.1f, 0.6f, 1.0f, 0.0f)}};
    trail.SortingOrder = DRAW_GHOST_TRAIL;

    engine::GameObject& picture = scene.CreateObject("GhostPicture", &body.GetTransform());
    auto& sprite = picture.AddComponent<engine::SpriteRenderer>();
    // The picture starts with the first skin, so the list must hold at least one.
    sprite.Art = settings.Skins.front();
    sprite.Size = glm::vec2(settings.Size);
    sprite.Color = M_GHOST_TINT;
    sprite.SortingOrder = DRAW_GHOST;

    auto& ghost = root.AddComponent<game::GhostShip>();
    ghost.Body = &body;
    ghost.Picture = &sprite;
    ghost.Trail = &trail;
    ghost.Fade = &fade;
    return ghost;
}

} // namespace scene
