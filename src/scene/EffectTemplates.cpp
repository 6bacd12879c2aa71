/*
 * Registers a builder that puts an explosion together from four particle bursts. The smoke sits on
 * the root and the fire, sparks and flash on children, so the parts move together and switch off
 * together. _setBurst gives a part its common values and the builder then adds or overrides what
 * sets that part apart, so that call has to come first.
 */
#include "scene/EffectTemplates.h"

#include "scene/SceneDrawOrder.h"
#include "scene/TemplateLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace scene
{
namespace
{

constexpr float M_BURST_DURATION = 0.02f; // a burst and nothing after it

// A one-off burst of count particles of art, thrown at up to speed, lifetime seconds.
void _setBurst(engine::ParticleSystem& burst, const char* art, int count, float speed, float size,
               float lifetime)
{
    burst.Art = art;
    burst.Burst = count;
    burst.Rate = 0.0f;
    burst.Duration = M_BURST_DURATION;
    // Room for the whole burst at once, and for one particle when the count is zero or negative.
    // The test comes before the cast, as a negative int would turn into a huge size.
    burst.MaxParticles = static_cast<std::size_t>(count > 0 ? count : 1);
    // A top speed of 10 gives particles between 3.5 and 10, which fills the burst out instead of
    // leaving a thin ring.
    burst.Speed = {speed * 0.35f, speed};
    burst.StartSize = {size * 0.6f, size};
    burst.Lifetime = {lifetime * 0.7f, lifetime};
    burst.SortingOrder = DRAW_EFFECT;
}

engine::ParticleSystem& _addPart(engine::GameObject& root, const char* name)
{
    engine::GameObject& part = root.GetScene().CreateObject(name, &root.GetTransform());
    return part.AddComponent<engine::ParticleSystem>();
}

} // namespace

const engine::Template& AddExplosionTemplate(TemplateLibrary& library, const ExplosionSettings& settings)
{
    // The settings are copied into the builder, so it does not depend on the caller's object
    // staying alive.
    return library.Add("Explosion", [settings](engine::GameObject& root) {
        // Drawn first, under the fire.
        auto& smoke = root.AddComponent<engine::ParticleSystem>();
        _setBurst(smoke, "effects/explosion-smoke.svg", settings.SmokeCount, settings.SmokeSpeed,
                  settings.SmokeSize, settings.SmokeLifetime);
        smoke.EmitRadius = 0.4f;
        smoke.SizeOverLife = engine::FloatCurve::Ramp(0.6f, 1.6f);
        smoke.ColorOverLife = {{0.0f, glm::vec4(0.5f, 0.45f, 0.5f, 0.0f)},
                               {0.15f, glm::vec4(0.45f, 0.42f, 0.48f, 0.55f)},
                               {1.0f, glm::vec4(0.3f, 0.3f, 0.36f, 0.0f)}};
        // Smoke with a lifetime of 2 can fade from 1.4 on, so the other parts should be over by
        // then or they are cut off with the root.
        smoke.StopAction = engine::ParticleStopAction::DEACTIVATE;

        auto& fire = _addPart(root, "Fire");
        _setBurst(fire, "effects/explosion-fire.svg", settings.FireCount, settings.FireSpeed,
                  settings.FireSize, settings.FireLifetime);
        fire.EmitRadius = 0.25f;
        fire.SizeOverLife = {{0.0f, 0.5f}, {0.3f, 1.2f}, {1.0f, 1.5f}};
        fire.ColorOverLife = {{0.0f, glm::vec4(1.0f, 1.0f, 0.9f, 1.0f)},
                              {0.4f, glm::vec4(1.0f, 0.7f, 0.3f, 0.9f)},
                              {1.0f, glm::vec4(0.9f, 0.25f, 0.1f, 0.0f)}};

        auto& sparks = _addPart(root, "Sparks");
        _setBurst(sparks, "effects/explosion-spark.svg", settings.SparkCount, settings.SparkSpeed,
                  settings.SparkSize, settings.SparkLifetime);
        sparks.SizeOverLife = engine::FloatCurve::Ramp(1.0f, 0.2f);
        sparks.ColorOverLife = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 0.6f, 0.2f, 0.0f)}};

        auto& flash = _addPart(root, "Flash");
        _setBurst(flash, "effects/explosion-flash.svg", 1, 0.0f, settings.FlashSize, settings.FlashTime);
        // Replaces the ranges from _setBurst, which would let a flash of size 2 come out anywhere
        // from 1.2 to 2.
        flash.StartSize = {settings.FlashSize, settings.FlashSize};
        flash.Lifetime = {settings.FlashTime, settings.FlashTime};
        flash.SizeOverLife = {{0.0f, 0.45f}, {0.35f, 1.0f}, {1.0f, 1.15f}};
        flash.ColorOverLife = {{0.0f, glm::vec4(1.0f)},
                               {0.3f, glm::vec4(1.0f, 0.95f, 0.85f, 0.9f)},
                               {1.0f, glm::vec4(1.0f, 0.8f, 0.5f, 0.0f)}};
    });
}

} // namespace scene
