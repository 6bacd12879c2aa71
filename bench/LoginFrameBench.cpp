// The first frames of a normal start, headless, in a fresh data folder: the login screen
// signs in anonymously, loads the profile and the difficulty table, waits half a second
// and opens the home screen. Each of the first 60 frames is timed on its own (wall time
// of the whole frame, drawing included): the first may pay for what the run sets up; no
// later one should cost more than a 60 Hz frame. The opening (scene built, art the zoom
// needs rasterised ahead) is reported beside them.
#include "app/GameRuntime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

constexpr int M_FRAMES = 60;

void BM_LoginFrames(benchmark::State& state)
{
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "starhaul-bench-login";
    std::array<double, M_FRAMES> frameMs{};
    double openMs = 0.0;
    for (auto _ : state)
    {
        std::filesystem::remove_all(dataDir);
        app::AppOptions options;
        options.Headless = true;
        options.DataDir = dataDir.string();
        auto runtime = std::make_unique<app::GameRuntime>(options);
        const auto opening = std::chrono::steady_clock::now();
        if (!runtime->Open())
        {
            state.SkipWithError("the runtime did not open");
            return;
        }
        openMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening).count();
        for (double& ms : frameMs)
        {
            const auto start = std::chrono::steady_clock::now();
            runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        runtime.reset();
    }
    std::filesystem::remove_all(dataDir);

    const auto worst = std::max_element(frameMs.begin() + 1, frameMs.end());
    state.counters["open_ms"] = openMs;
    state.counters["first_ms"] = frameMs[0];
    state.counters["worst_after_first_ms"] = *worst;
    state.counters["worst_frame"] = static_cast<double>(worst - frameMs.begin() + 1);
    for (int frame = 5; frame <= 10; ++frame)
        state.counters["frame" + std::to_string(frame) + "_ms"] =
            frameMs[static_cast<std::size_t>(frame - 1)];
}
// One start per run: the process-wide caches (fonts) are only cold once, so a fair figure
// takes a fresh process per start.
BENCHMARK(BM_LoginFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
