// A measured check run by `make bench`: twenty minutes of game time (72,000 frames of
// 1/60 s, headless) of a level that never ends, and the process's resident memory early
// (after two minutes, once pools, caches and the art have filled) and at the end. Fails
// (exit status 1) when it rose by more than 1 MB, or when the level ended after all.
//
// The level never ends because nobody flies it: without the autopilot the ship keeps its
// heading and wraps across the map's edges for ever, and nothing it meets on that line
// ends the level. It is the first level, the one without missiles or pirates: on any
// other a missile soon finds a ship that nobody steers. The check makes sure: a level that ended fails it. The run is seeded,
// so it is the same run every time.
#include "app/GameRuntime.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

constexpr int M_FRAMES = 72000;      // 20 minutes at 60 frames a second
constexpr int M_EARLY_FRAME = 7200;  // 2 minutes
constexpr long M_MAX_RISE_KB = 1024; // 1 MB

long _residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long sizePages = 0, residentPages = 0;
    statm >> sizePages >> residentPages;
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int main()
{
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "starhaul-level-soak";
    std::filesystem::remove_all(dataDir);
    app::AppOptions options;
    options.Headless = true;
    options.Level = 0;
    options.Seed = 7;
    options.DataDir = dataDir.string();
    auto runtime = std::make_unique<app::GameRuntime>(options);
    if (!runtime->Open())
    {
        std::fprintf(stderr, "soak: the runtime did not open\n");
        return 1;
    }
    long early = 0;
    int frame = 0;
    for (; frame < M_FRAMES && !runtime->Finished(); ++frame)
    {
        if (frame == M_EARLY_FRAME)
            early = _residentKb();
        runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
    }
    const long end = _residentKb();
    const bool ended = runtime->Finished();
    runtime.reset();
    std::filesystem::remove_all(dataDir);

    const long rise = end - early;
    std::printf("soak: frames=%d resident_at_2min_kb=%ld resident_at_end_kb=%ld rise_kb=%ld level_ended=%s\n",
                frame, early, end, rise, ended ? "yes" : "no");
    if (ended)
    {
        std::fprintf(stderr, "soak: FAILED: the level ended after %d frames; it must run for ever\n", frame);
        return 1;
    }
    if (rise > M_MAX_RISE_KB)
    {
        std::fprintf(stderr, "soak: FAILED: resident memory rose by %ld KB (at most %ld)\n", rise,
                     M_MAX_RISE_KB);
        return 1;
    }
    return 0;
}
