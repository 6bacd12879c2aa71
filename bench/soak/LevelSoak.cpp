// A measured check of steady play: twenty minutes of game time (72,000 frames of 1/60 s,
// headless, seeded) of a normal start flown by the autopilot: the login, the home screen,
// level after level with their missiles, pirates and boosters, the results and the next
// level, some twenty levels in all. It reads the process's resident memory once a second of
// game time and compares its mean over minutes 2 to 6 (pools, caches and the art filled)
// with its mean over the last four minutes; it fails (exit status 1) when the resident
// memory rose by more than 2 MB between them or the run stopped before its end.
//
// Means over minutes rather than two single readings: the art cache is full after the
// first minute and stays within its budget, but what it holds at one moment swings by a
// few megabytes (one large raster of a planet seen close takes the room of several small
// ones), so that two readings a quarter of an hour apart differ by that swing whether or not
// anything grows. A leak or a cache without bound raises the later mean all the same.
//
// usage: starhaul_soak [FRAMES [SEED]]   (72000 frames, seed 3 unless given)
#include "app/GameRuntime.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{

constexpr int M_FRAMES = 72000;        // 20 minutes at 60 frames a second
constexpr int M_EARLY_FRAME = 7200;    // 2 minutes: the early window opens
constexpr int M_WINDOW_FRAMES = 14400; // 4 minutes: each window's length
constexpr int M_SAMPLE_FRAMES = 60;    // a reading a second
constexpr long M_MAX_RISE_KB = 2048;   // 2 MB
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

// Everything the allocator hands out: its arenas' chunks in use and the large blocks it
// maps on their own (the bigger rasters).
long _liveHeapKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// The readings of one window: resident and live heap, their means and the resident's range.
struct Window
{
    long Samples = 0;
    long ResidentSumKb = 0;
    long HeapSumKb = 0;
    long LowestKb = 0;
    long HighestKb = 0;

    void Add(long residentKb, long heapKb)
    {
        LowestKb = Samples == 0 ? residentKb : std::min(LowestKb, residentKb);
        HighestKb = std::max(HighestKb, residentKb);
        ResidentSumKb += residentKb;
        HeapSumKb += heapKb;
        ++Samples;
    }
    long ResidentKb() const { return Samples > 0 ? ResidentSumKb / Samples : 0; }
    long HeapKb() const { return Samples > 0 ? HeapSumKb / Samples : 0; }
};

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : M_FRAMES;
    if (frames < M_EARLY_FRAME + 2 * M_WINDOW_FRAMES)
    {
        std::fprintf(stderr, "soak: FRAMES must be at least %d\n", M_EARLY_FRAME + 2 * M_WINDOW_FRAMES);
        return 2;
    }
    // A folder of its own: two soaks at once must not share or delete each other's store.
    std::string folder = (std::filesystem::temp_directory_path() / "starhaul-play-soak-XXXXXX").string();
    if (!mkdtemp(folder.data()))
    {
        std::fprintf(stderr, "soak: cannot make a data folder in %s\n", folder.c_str());
        return 2;
    }
    const std::filesystem::path dataDir = folder;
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
    Window early, late;
    long earlyResidentKb = 0, earlyHeapKb = 0, earlyPeakKb = 0;
    int frame = 0;
    for (; frame < frames && !runtime->Finished(); ++frame)
    {
        if (frame == M_EARLY_FRAME)
        {
            const Resident now = _resident();
            earlyResidentKb = now.NowKb;
            earlyPeakKb = now.PeakKb;
            earlyHeapKb = _liveHeapKb();
        }
        if (frame >= M_EARLY_FRAME && frame % M_SAMPLE_FRAMES == 0)
        {
            if (frame < M_EARLY_FRAME + M_WINDOW_FRAMES)
                early.Add(_resident().NowKb, _liveHeapKb());
            else if (frame >= frames - M_WINDOW_FRAMES)
                late.Add(_resident().NowKb, _liveHeapKb());
        }
        runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
    }
    const Resident end = _resident();
    const long endHeapKb = _liveHeapKb();
    runtime.reset();
    std::filesystem::remove_all(dataDir);

    const long rise = late.ResidentKb() - early.ResidentKb();
    std::printf(
        "soak: frames=%d mean_resident_minutes_2_to_6_kb=%ld mean_resident_last_4_minutes_kb=%ld rise_kb=%ld "
        "mean_live_heap_minutes_2_to_6_kb=%ld mean_live_heap_last_4_minutes_kb=%ld\n",
        frame, early.ResidentKb(), late.ResidentKb(), rise, early.HeapKb(), late.HeapKb());
    std::printf(
        "soak: resident_range_minutes_2_to_6_kb=%ld-%ld resident_range_last_4_minutes_kb=%ld-%ld "
        "resident_at_2min_kb=%ld resident_at_end_kb=%ld live_heap_at_2min_kb=%ld live_heap_at_end_kb=%ld "
        "peak_at_2min_kb=%ld peak_kb=%ld\n",
        early.LowestKb, early.HighestKb, late.LowestKb, late.HighestKb, earlyResidentKb, end.NowKb,
        earlyHeapKb, endHeapKb, earlyPeakKb, end.PeakKb);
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
