// The time of every frame of the hardest level in play (179, difficulty 12, seed 2, the
// autopilot flying with its shield kept up), through the runtime the player runs
// (headless): from the first frames after the level is built, 3,000 frames, each timed
// alone. Reports the median, the 99th percentile and the worst, which
// bench/checks/frame-times.sh holds to the frame budget: a planet or a swirl coming into
// view must not cost a frame of its own.
#include "ShieldedShip.h"
#include "app/GameRuntime.h"
#include "game/core/GameState.h"
#include "game/flow/GameManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{

constexpr int M_HARDEST_LEVEL = 179;
constexpr int M_START_FRAMES = 60; // the level is built and its first frames drawn
constexpr int M_TIMED_FRAMES = 3000;

void BM_LevelFrameTimes(benchmark::State& state)
{
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / "starhaul-bench-frame-times";
    std::filesystem::remove_all(dataDir);
    app::AppOptions options;
    options.Headless = true;
    options.Level = M_HARDEST_LEVEL;
    options.Autopilot = true;
    options.Seed = 2;
    options.DataDir = dataDir.string();
    auto runtime = std::make_unique<app::GameRuntime>(options);
    if (!runtime->Open())
    {
        state.SkipWithError("the runtime did not open");
        return;
    }
    for (int frame = 0; frame < M_START_FRAMES; ++frame)
    {
        bench::KeepShipShielded();
        runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> milliseconds;
    milliseconds.reserve(M_TIMED_FRAMES);
    for (auto _ : state)
    {
        for (int frame = 0; frame < M_TIMED_FRAMES && !runtime->Finished(); ++frame)
        {
            bench::KeepShipShielded();
            const Clock::time_point start = Clock::now();
            runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
            milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double fraction) {
        return milliseconds.empty()
                   ? 0.0
                   : milliseconds[std::min(
                         milliseconds.size() - 1,
                         static_cast<std::size_t>(fraction * static_cast<double>(milliseconds.size())))];
    };
    state.counters["frames"] = static_cast<double>(milliseconds.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["worst_ms"] = milliseconds.empty() ? 0.0 : milliseconds.back();
    state.counters["playing"] = game::GameManager::STATE() == game::GameState::PLAYING ? 1 : 0;
    runtime.reset();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_LevelFrameTimes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
