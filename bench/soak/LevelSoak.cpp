// A measured check of steady play: twenty minutes of game time (72,000 frames of 1/60 s,
// headless, seeded) of a normal start flown by the autopilot: the login, the home screen,
// level after level with their missiles, pirates and boosters, the results and the next
// level, some twenty levels in all. It reads the process's resident memory early (after
// two minutes, once pools, caches and the art have filled) and at the end, with the live
// heap beside them, and fails (exit status 1) when the resident memory rose by more than
// 2 MB or the run stopped before its end.
//
// usage: starhaul_soak [FRAMES [SEED]]   (72000 frames, seed 3 unless given)
#include "app/GameRuntime.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{

constexpr int M_FRAMES = 72000;      // 20 minutes at 60 frames a second
constexpr int M_EARLY_FRAME = 7200;  // 2 minutes
constexpr long M_MAX_RISE_KB = 2048; // 2 MB
constexpr std::uint64_t M_SEED = 3;

// Resident memory now and at its highest, from /proc/self/status.
struct Resident
{
    long NowKb = 0;
    long PeakKb = 0;
};

Resident _resident()
{
    std::ifstream status("/proc/self/status");
    Resident resident;
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("VmRSS:", 0) == 0)
            resident.NowKb = std::strtol(line.c_str() + 6, nullptr, 10);
        else if (line.rfind("VmHWM:", 0) == 0)
            resident.PeakKb = std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return resident;
}

long _liveHeapKb()
{
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : M_FRAMES;
    if (frames <= M_EARLY_FRAME)
    {
        std::fprintf(stderr, "soak: FRAMES must be more than %d\n", M_EARLY_FRAME);
        return 2;
    }
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "starhaul-play-soak";
    std::filesystem::remove_all(dataDir);
    app::AppOptions options;
    options.Headless = true;
    options.Autopilot = true;
    options.Seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : M_SEED;
    options.DataDir = dataDir.string();
    auto runtime = std::make_unique<app::GameRuntime>(options);
    if (!runtime->Open())
    {
        std::fprintf(stderr, "soak: the runtime did not open\n");
        return 1;
    }
    Resident early;
    long earlyHeap = 0;
    int frame = 0;
    for (; frame < frames && !runtime->Finished(); ++frame)
    {
        if (frame == M_EARLY_FRAME)
        {
            early = _resident();
            earlyHeap = _liveHeapKb();
        }
        runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
    }
    const Resident end = _resident();
    const long endHeap = _liveHeapKb();
    runtime.reset();
    std::filesystem::remove_all(dataDir);

    const long rise = end.NowKb - early.NowKb;
    std::printf(
        "soak: frames=%d resident_at_2min_kb=%ld resident_at_end_kb=%ld rise_kb=%ld live_heap_at_2min_kb=%ld "
        "live_heap_at_end_kb=%ld peak_at_2min_kb=%ld peak_kb=%ld\n",
        frame, early.NowKb, end.NowKb, rise, earlyHeap, endHeap, early.PeakKb, end.PeakKb);
    if (frame < frames)
    {
        std::fprintf(stderr, "soak: FAILED: the run stopped after %d frames of %d\n", frame, frames);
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
