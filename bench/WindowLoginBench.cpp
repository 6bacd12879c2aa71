// A normal start in a window (run it under an X display: bench/checks/window-login.sh
// starts Xvfb), in a fresh data folder, as a player meets it: the time from the start of
// the run to its first frame on screen, and to the end of the frame in which the login
// signed the player in (its "has been logged" line: the lines logged by the end of each
// frame are counted, and the run's log file, read once it is closed, says which line that
// is). Frames are given the time that really passed, as the game's loop gives them.
#include "app/GameRuntime.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int M_FRAMES = 120; // game frames, two seconds: the login is over well before
constexpr float M_MAX_FRAME_S = 0.1f;

std::size_t _linesLogged()
{
    return engine::Log::Count(engine::LogLevel::INFO) + engine::Log::Count(engine::LogLevel::WARNING) +
           engine::Log::Count(engine::LogLevel::ERROR);
}

// The number of the log's line that says the player is signed in, counting from 1; 0 if none.
std::size_t _signedInLine(const std::filesystem::path& log)
{
    std::ifstream file(log);
    std::size_t number = 0;
    for (std::string line; std::getline(file, line);)
    {
        ++number;
        if (line.find("has been logged") != std::string::npos)
            return number;
    }
    return 0;
}

void BM_WindowLogin(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
    {
        state.SkipWithError("no X display (see bench/checks/window-login.sh)");
        return;
    }
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / "starhaul-bench-window-login";
    using Clock = std::chrono::steady_clock;
    double firstS = 0.0, signedInS = 0.0;
    for (auto _ : state)
    {
        std::filesystem::remove_all(dataDir);
        app::AppOptions options;
        options.DataDir = dataDir.string();
        const std::size_t linesBefore = _linesLogged(); // the run's log file starts here
        const Clock::time_point start = Clock::now();
        auto runtime = std::make_unique<app::GameRuntime>(options);
        if (!runtime->Open())
        {
            state.SkipWithError("the runtime did not open a window");
            return;
        }
        // The window's events reach the input, as the game's loop passes them on.
        runtime->PumpEvents = [](engine::Input& input) {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                input.HandleEvent(event);
        };
        const auto since = [&](Clock::time_point from) {
            return std::chrono::duration<double>(Clock::now() - from).count();
        };
        std::vector<std::pair<std::size_t, double>> frameEnds; // lines logged, seconds since the start
        frameEnds.reserve(M_FRAMES);
        // As the game's own loop does: real time is handed over, the game runs the frames of
        // 1/60 s it owes (none when too little has passed), and the loop waits for the next.
        Clock::time_point previous = Clock::now();
        for (int frames = 0; frames < M_FRAMES;)
        {
            const Clock::time_point now = Clock::now();
            const float seconds = std::chrono::duration<float>(now - previous).count();
            previous = now;
            const int ran = runtime->Frame(std::min(M_MAX_FRAME_S, seconds));
            if (ran == 0)
            {
                SDL_Delay(1);
                continue;
            }
            frames += ran;
            frameEnds.emplace_back(_linesLogged() - linesBefore, since(start));
        }
        runtime.reset(); // closes the log file
        firstS = frameEnds.front().second;
        const std::size_t line = _signedInLine(dataDir / "starhaul.log");
        for (const auto& [lines, seconds] : frameEnds)
            if (line > 0 && lines >= line)
            {
                signedInS = seconds;
                break;
            }
    }
    std::filesystem::remove_all(dataDir);
    state.counters["first_frame_s"] = firstS;
    state.counters["signed_in_s"] = signedInS;
}
// One start per run: a fresh process for each, as a player's start is.
BENCHMARK(BM_WindowLogin)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
