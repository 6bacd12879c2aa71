// Cost of drawing the world headless (software renderer, 540×960): sprites spread over
// the play view, and a star field handed to one particle system.
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// A headless device and a scene with its renderer and a camera showing the play shot.
struct BenchWorld
{
    BenchWorld()
    {
        engine::GraphicsSettings settings;
        settings.Headless = true;
        settings.Width = 540;
        settings.Height = 960;
        Device.Open(settings);
        Renderer = &Scene.AddService(std::make_unique<engine::WorldRenderer>(Device));
        Scene.CreateObject("Camera").AddComponent<engine::Camera>().OrthographicSize = 20.0f;
        engine::Random::Seed(1);
    }

    void Frame()
    {
        Device.BeginFrame(SDL_Color{7, 11, 26, 255});
        Renderer->Render();
    }

    engine::GraphicsDevice Device;
    engine::Scene Scene;
    engine::WorldRenderer* Renderer = nullptr;
};

void BM_RenderSprites(benchmark::State& state)
{
    BenchWorld world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        auto& sprite = world.Scene.CreateObject("Sprite").AddComponent<engine::SpriteRenderer>();
        sprite.Art = "engine/test-disc.svg";
        sprite.Size = glm::vec2(engine::Random::Range(0.5f, 1.5f));
        sprite.Color = glm::vec4(engine::Random::Value(), engine::Random::Value(), 1.0f, 1.0f);
        sprite.SortingOrder = engine::Random::Range(0, 4);
        // Spread over four times the view's area: about three in four are culled.
        sprite.GetTransform().SetPosition(
            {engine::Random::Range(-22.5f, 22.5f), engine::Random::Range(-40.0f, 40.0f), 0});
        sprite.GetTransform().SetAngleZ(engine::Random::Range(0.0f, 360.0f));
    }
    world.Frame(); // rasterises the art once
    for (auto _ : state)
        world.Frame();
    state.counters["drawn"] = static_cast<double>(world.Renderer->LastDrawnCount());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RenderSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RenderStarField(benchmark::State& state)
{
    BenchWorld world;
    auto& system = world.Scene.CreateObject("Stars").AddComponent<engine::ParticleSystem>();
    system.Stop(true);
    std::vector<engine::Particle> stars(static_cast<std::size_t>(state.range(0)));
    for (engine::Particle& star : stars)
    {
        star.Position = {engine::Random::Range(-12.0f, 12.0f), engine::Random::Range(-20.0f, 20.0f), 0};
        star.Size = engine::Random::Range(0.05f, 0.15f);
    }
    system.SetParticles(stars);
    for (auto _ : state)
        world.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderStarField)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
