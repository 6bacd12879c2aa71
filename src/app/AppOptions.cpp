#include "app/AppOptions.h"

#include "game/text/GameLanguage.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <limits>
#include <regex>

namespace app
{

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options)
{
    CLI::App cli{"Starhaul: steer your cargo ship, pick up boxes and save them at the control tower."};
    cli.set_version_flag("--version", std::string("starhaul ") + STARHAUL_VERSION);

    std::uint64_t frames = 0;
    int level = 0;
    std::string size, seed;
    auto* framesOption = cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* seedOption = cli.add_option("--seed", seed, "Seed the random generator so a run replays exactly");
    auto* levelOption = cli.add_option("--level", level, "Start straight into this level index")
                            ->check(CLI::Range(0, 100000));
    cli.add_flag("--headless", options.Headless, "No window and no audio device; fixed frame time");
    cli.add_option("--data-dir", options.DataDir, "Folder for saves, the store and the log");
    cli.add_option("--scene", options.Scene, "Scene to run")->check(CLI::IsMember({"game", "stress"}));
    cli.add_option("--objects", options.Objects, "Objects in the stress scene")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--size", size, "Window size in pixels, WxH");
    cli.add_flag("--fullscreen", options.Fullscreen, "Start fullscreen");
    cli.add_option("--screenshot", options.Screenshot, "Write a PNG of the last frame");
    cli.add_flag("--mute", options.Mute, "No sound");
    cli.add_flag("--autopilot", options.Autopilot, "Fly by itself through the touch input");
    cli.add_option("--game-service-user", options.GameServiceUser, "Turn on a local game-service account");
    cli.add_flag("--print-profile", options.PrintProfile, "Print the signed-in player's record and quit");
    auto* replayOption = cli.add_option("--replay", options.Replay, "Play a recorded level back (a .shr file)");
    cli.add_option("--language", options.Language,
                   "Texts in this language: en, fr, de or es (default: the system's preferred one)");

    try
    {
        cli.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        // --help and --version leave with 0; every bad flag or value with 2, the usual
        // code for a command line that could not be used.
        return cli.exit(error) == 0 ? 0 : 2;
    }

    if (*framesOption)
        options.Frames = frames;
    if (*seedOption)
    {
        // Read by hand: the flag library takes "-1" into an unsigned number as its wrapped
        // value and saturates one too large, so a mistyped seed would play another run.
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
        if (seed.empty() || error != std::errc() || end != seed.data() + seed.size())
        {
            std::fprintf(stderr, "--seed: expected a whole number from 0 to %llu, not '%s'\n",
                         static_cast<unsigned long long>(std::numeric_limits<std::uint64_t>::max()),
                         seed.c_str());
            return 2;
        }
        options.Seed = value;
    }
    if (*levelOption)
        options.Level = level;
    if (*replayOption && (options.Level || options.Autopilot || options.Scene != "game"))
    {
        std::fprintf(stderr, "--replay: plays its own level by its own inputs; leave out --level, "
                             "--autopilot and --scene\n");
        return 2;
    }
    if (!options.Language.empty() && !game::GameLanguage::IsShipped(options.Language))
    {
        std::string codes;
        for (const char* code : game::GameLanguage::LANGUAGES)
            codes += (codes.empty() ? "" : ", ") + std::string(code);
        std::fprintf(stderr, "--language: expected one of %s, not '%s'\n", codes.c_str(),
                     options.Language.c_str());
        return 2;
    }
    if (!size.empty())
    {
        std::smatch match;
        static const std::regex pattern(R"((\d{2,5})x(\d{2,5}))");
        if (!std::regex_match(size, match, pattern))
        {
            std::fprintf(stderr, "--size: expected WxH, for example 540x960, not '%s'\n", size.c_str());
            return 2;
        }
        options.Width = std::stoi(match[1]);
        options.Height = std::stoi(match[2]);
    }
    return std::nullopt;
}

} // namespace app
