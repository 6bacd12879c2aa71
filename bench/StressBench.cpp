// The stress scene's cost per frame: the update (every phase but drawing) and the
// render, at 1,000 and 10,000 spinning sprites, headless at 540×960; and how many heap
// allocations one running frame makes (the engine's goal is none).
#include "AllocationCounter.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/WorldRenderer.h"
#include "scene/StressScene.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// One scene, built and warmed before timing starts. With drawing on, the loop's callback captures
// `this`, so the run must stay at the address where it was constructed.
struct StressRun
{
    explicit StressRun(int objects, bool draw)
    {
        engine::Time::Reset();
        engine::GraphicsSettings settings;
        settings.Headless = true;
        device.Open(settings);
        world = &scene.AddService(std::make_unique<engine::WorldRenderer>(device));
        // Without draw no callback is set here, so Frame measures the update alone and
        // BM_StressRender can draw by hand.
        if (draw)
            loop.Render = [this] {
                device.BeginFrame({7, 11, 26, 255});
                world->Render();
                device.EndFrame();
            };
        scene::BuildStressScene(scene, objects);
        for (int i = 0; i < 10; ++i) // warm up: starts, art cache, sorted lists
            loop.Frame(1.0f / 60.0f);
    }
    // Members are destroyed in reverse order: the loop first, then the scene with its renderer,
    // and last the device that renderer refers to.
    engine::GraphicsDevice device;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::WorldRenderer* world = nullptr;
};

void BM_StressUpdate(benchmark::State& state)
{
    StressRun run(static_cast<int>(state.range(0)), false);
    // Taken after setup and warm-up, so their allocations stay out of the count per frame.
    const bench::AllocationCount before = bench::CountedAllocations();
    for (auto _ : state)
        run.loop.Frame(1.0f / 60.0f);
    bench::ReportAllocationsPerFrame(state, before);
    // The inverted rate is time divided by iterations times objects: a 50 µs frame with 1,000
    // objects gives 50 ns each. The counter itself holds seconds.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StressUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StressRender(benchmark::State& state)
{
    StressRun run(static_cast<int>(state.range(0)), false);
    const bench::AllocationCount before = bench::CountedAllocations();
    // No loop.Frame here: each pass draws the scene as the warm-up left it, and no update time
    // mixes in.
    for (auto _ : state)
    {
        run.device.BeginFrame({7, 11, 26, 255});
        run.world->Render();
        run.device.EndFrame();
    }
    bench::ReportAllocationsPerFrame(state, before);
}
BENCHMARK(BM_StressRender)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StressWholeFrame(benchmark::State& state)
{
    StressRun run(static_cast<int>(state.range(0)), true);
    const bench::AllocationCount before = bench::CountedAllocations();
    for (auto _ : state)
        run.loop.Frame(1.0f / 60.0f);
    bench::ReportAllocationsPerFrame(state, before);
}
BENCHMARK(BM_StressWholeFrame)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
