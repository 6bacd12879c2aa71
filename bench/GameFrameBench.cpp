// One frame of a level in play, through the runtime the player runs (headless, the
// autopilot flying): the CPU cost of the update and of the whole frame, and the heap
// allocations a running level makes per frame: in all (SDL's included) and the game's own.
// Two levels: an early one (6) and the hardest (179, difficulty 12) with its missiles,
// pirates, streamed scenery and a booster running (the shield, kept up so that the ship
// lives through the measurement).
#include "AllocationCounter.h"
#include "ShieldedShip.h"
#include "app/GameRuntime.h"
#include "game/core/GameState.h"
#include "game/flow/GameManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace
{

constexpr int M_HARDEST_LEVEL = 179;

void BM_GameLevelFrame(benchmark::State& state)
{
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "starhaul-bench-game";
    std::filesystem::remove_all(dataDir);
    app::AppOptions options;
    options.Headless = true;
    options.Level = static_cast<int>(state.range(0));
    options.Autopilot = true;
    options.Seed = 7;
    options.DataDir = dataDir.string();
    auto runtime = std::make_unique<app::GameRuntime>(options);
    if (!runtime->Open())
    {
        state.SkipWithError("the runtime did not open");
        return;
    }
    // Into play, past the level's first pickups and pools filling.
    const bool shielded = options.Level == M_HARDEST_LEVEL;
    for (int frame = 0; frame < 600; ++frame)
    {
        if (shielded)
            bench::KeepShipShielded();
        runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
    }
    const bench::AllocationCount before = bench::CountedAllocations();
    for (auto _ : state)
    {
        if (shielded)
            bench::KeepShipShielded();
        runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
    }
    bench::ReportAllocationsPerFrame(state, before);
    state.counters["playing"] = game::GameManager::STATE() == game::GameState::PLAYING ? 1 : 0;
    runtime.reset();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_GameLevelFrame)->Arg(6)->Arg(M_HARDEST_LEVEL)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
