#include "scene/BackdropTemplates.h"

#include "scene/CameraRig.h"
#include "scene/SceneDrawOrder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/CameraParallax.h"
#include "game/camera/KeepScreenSize.h"
#include "game/camera/SimpleParallax.h"
#include "game/camera/Starfield.h"
#include "game/camera/StarfieldServices.h"

#include <string>

namespace scene
{
namespace
{

// Drawing orders under the field's lowest (DRAW_FIELD_GLOW).
constexpr int M_DRAW_DISTANT_STARS = DRAW_FIELD_GLOW - 50;
constexpr int M_DRAW_NEBULAE = DRAW_FIELD_GLOW - 40; // the first layer; each next one a step above
constexpr int M_DRAW_STAR_LAYERS = DRAW_FIELD_GLOW - 20;

// A particle system that draws the stars it is handed, in its object's space, and never
// emits any of its own.
engine::ParticleSystem& _addStarParticles(engine::GameObject& object, const std::string& art,
                                          int sortingOrder)
{
    auto& particles = object.AddComponent<engine::ParticleSystem>();
    particles.Art = art;
    particles.PlayOnEnable = false;
    particles.Rate = 0.0f;
    particles.WorldSpace = false;
    particles.SortingOrder = sortingOrder;
    return particles;
}

void _setAlpha(engine::GameObject& object, float alpha)
{
    object.AddComponent<engine::Opacity>().Value = alpha;
}

void _buildDistantStars(engine::Scene& scene, const BackdropSettings& settings, engine::Transform& backdrop,
                        engine::Transform* ship)
{
    engine::GameObject& object = scene.CreateObject("DistantStars", &backdrop);
    object.GetTransform().SetLocalScale(glm::vec3(settings.DistantScale, settings.DistantScale, 1.0f));
    _setAlpha(object, settings.DistantAlpha);
    auto& parallax = object.AddComponent<game::SimpleParallax>();
    parallax.MaxPos = {settings.DistantMaxPosX, settings.DistantMaxPosY};
    parallax.Ship = ship;
    auto& cloud = object.AddComponent<game::StarfieldServices>();
    cloud.maxStars = settings.DistantStars;
    cloud.universeSize = settings.DistantRadius;
    cloud.particleSystem = &_addStarParticles(object, settings.StarArt, M_DRAW_DISTANT_STARS);
}

// Every cloud is a background of one CameraParallax, with its layer's scale. Hung under the
// camera, a cloud goes along with it; the scale takes back that share of each step.
void _buildNebulae(engine::Scene& scene, const BackdropSettings& settings, engine::Transform& backdrop)
{
    engine::GameObject& object = scene.CreateObject("Nebulae", &backdrop);
    _setAlpha(object, settings.NebulaAlpha);
    auto& parallax = object.AddComponent<game::CameraParallax>();
    parallax.smoothing = settings.NebulaSmoothing;
    for (std::size_t i = 0; i < settings.NebulaLayers.size(); ++i)
    {
        const NebulaLayerSetting& layer = settings.NebulaLayers[i];
        for (const NebulaSetting& nebula : layer.Nebulae)
        {
            engine::GameObject& cloud = scene.CreateObject("Nebula", &object.GetTransform());
            cloud.GetTransform().SetLocalPosition({nebula.X, nebula.Y, 0.0f});
            auto& sprite = cloud.AddComponent<engine::SpriteRenderer>();
            sprite.Art = nebula.Art;
            sprite.Size = glm::vec2(nebula.Size);
            sprite.SortingOrder = M_DRAW_NEBULAE + static_cast<int>(i);
            parallax.backgrounds.push_back(&cloud.GetTransform());
            parallax.parallaxScales.push_back(layer.ParallaxScale);
        }
    }
}

void _buildStarLayers(engine::Scene& scene, const BackdropSettings& settings)
{
    for (std::size_t i = 0; i < settings.StarLayers.size(); ++i)
    {
        const StarLayerSetting& layer = settings.StarLayers[i];
        engine::GameObject& object = scene.CreateObject("StarLayer" + std::to_string(i));
        object.GetTransform().SetLocalScale(glm::vec3(layer.Scale, layer.Scale, 1.0f));
        _setAlpha(object, layer.Alpha);
        auto& field = object.AddComponent<game::Starfield>();
        field.MaxStars = layer.MaxStars;
        field.StarSize = layer.StarSize;
        field.StarSizeRange = layer.StarSizeRange;
        field.ParallaxFactor = layer.ParallaxFactor;
        field.Colorize = layer.Colorize;
        field.Particles =
            &_addStarParticles(object, settings.StarArt, M_DRAW_STAR_LAYERS + static_cast<int>(i));
    }
}

} // namespace

void BuildBackdrop(engine::Scene& scene, const SceneSettings& settings, engine::CameraFollow& rig)
{
    // Made after the rig, so that each late frame the backdrop rescales and the star fields
    // follow once the rig has moved and zoomed.
    engine::GameObject& backdrop = scene.CreateObject("Backdrop", &rig.GetTransform());
    auto& keep = backdrop.AddComponent<game::KeepScreenSize>();
    keep.Camera = rig.Object().GetComponent<engine::Camera>();
    keep.ReferenceOrthographicSize = OrthographicSizeOfShot(settings.Camera.PlayShotWidth);
    _buildDistantStars(scene, settings.Backdrop, backdrop.GetTransform(), rig.Target);
    _buildNebulae(scene, settings.Backdrop, backdrop.GetTransform());
    _buildStarLayers(scene, settings.Backdrop);
}

} // namespace scene
