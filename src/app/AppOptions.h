// What the command line asks of a run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app
{

struct AppOptions
{
    bool Headless = false;
    bool FixedFrameTime = false;         // every frame advances the headless frame time (so does headless)
    std::optional<std::uint64_t> Frames; // stop after this many frames
    std::optional<std::uint64_t> Seed;
    std::string DataDir;        // empty: the user's data folder
    std::string Scene = "game"; // "game" or "stress"
    int Objects = 1000;         // stress scene only
    int Width = 540;
    int Height = 960;
    bool Fullscreen = false;
    std::string Screenshot; // PNG written after the last frame
    bool Mute = false;
    std::optional<int> Level;    // start straight into this level index
    std::optional<std::int64_t> DailyDay; // start straight into this day's field (days since 1970, UTC)
    bool Autopilot = false;      // play through the touch input by itself
    std::string GameServiceUser; // turns on a local game-service account
    bool PrintProfile = false;   // print the signed-in player's record and quit
    std::string Replay;          // a recorded level to play back instead of the route
    std::string Language;        // texts' language code (--language, else the system's); empty: English
    std::string Country;         // numbers as in this country of Language; empty: the language's home
};

// Parses argv. Returns the exit code to leave with when the run should not go on
// (0 after --help or --version, 2 for a bad flag or value, with one line saying what is
// wrong), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options);

} // namespace app
