/*
 * Turns the command line into an AppOptions, or into an exit code when the run should not go on.
 * The parser writes plain flags and strings straight into the caller's struct, while values that
 * need a stricter reading or a check against other flags land in locals first. After the parse,
 * each of these is checked in turn and copied over, and the first bad one prints a line to stderr
 * and returns 2. The order matters: the --daily and --replay checks read fields that the steps
 * above them have filled in.
 */
#include "app/AppOptions.h"

#include "game/daily/DailyField.h"
#include "game/text/GameLanguage.h"
#include "platform/UtcClock.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <limits>
#include <regex>

namespace app
{
namespace
{
// The smallest window the screens' layout still fits in.
constexpr int M_MIN_WIDTH = 240;
constexpr int M_MIN_HEIGHT = 320;

// A whole number from min to the largest 64-bit one, read by hand: the flag library takes
// "-1" into an unsigned number as its wrapped value and saturates one too large, so a
// mistyped number would silently play another run. False, with one line, otherwise.
bool _readWholeNumber(const char* flag, const std::string& text, std::uint64_t min, std::uint64_t& value)
{
    // from_chars takes no sign or leading space for an unsigned type and reports overflow instead
    // of clamping. It stops at the first character that is no digit, so "12x" parses as 12 with
    // end short of the text's end, and the comparison with end is what refuses it. A number below
    // min has already been written to value when this returns false, so callers pass a local.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min)
    {
        std::fprintf(stderr, "%s: expected a whole number from %llu to %llu, not '%s'\n", flag,
                     static_cast<unsigned long long>(min),
                     static_cast<unsigned long long>(std::numeric_limits<std::uint64_t>::max()),
                     text.c_str());
        return false;
    }
    return true;
}
} // namespace

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options)
{
    CLI::App cli{"Starhaul: steer your cargo ship, pick up boxes and save them at the control tower."};
    cli.set_version_flag("--version", std::string("starhaul ") + STARHAUL_VERSION);

    // Level needs a local because options.Level is an optional: 0 is a valid level index, so only
    // the flag's presence can tell "level 0" from "no level asked for".
    int level = 0;
    std::string size, seed, frames, daily;
    auto* framesOption = cli.add_option("--frames", frames, "Stop after N frames");
    auto* seedOption = cli.add_option("--seed", seed, "Seed the random generator so a run replays exactly");
    auto* levelOption = cli.add_option("--level", level, "Start straight into this level index")
                            ->check(CLI::Range(0, 100000));
    cli.add_flag("--headless", options.Headless, "No window and no audio device; fixed frame time");
    auto* dataDirOption =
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
    auto* dailyOption = cli.add_option(
        "--daily", daily, "Start straight into the daily field of a day: YYYY-MM-DD (UTC), or today");
    auto* replayOption = cli.add_option("--replay", options.Replay, "Play a recorded level back (a .shr file)");
    cli.add_option("--language", options.Language,
                   "Texts in this language: en, fr, de or es (default: the system's preferred one)");

    try
    {
        // Fields bound directly to options are written during this call, so after an error the
        // struct may be partly filled and should not be used.
        cli.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        // --help and --version leave with 0; every bad flag or value with 2, the usual
        // code for a command line that could not be used.
        return cli.exit(error) == 0 ? 0 : 2;
    }

    // An option handle tests true when its flag was given. Zero frames is refused because
    // App::Frame stops as soon as its count reaches Frames, which would end the run before its
    // first frame.
    if (*framesOption)
    {
        std::uint64_t value = 0;
        if (!_readWholeNumber("--frames", frames, 1, value))
            return 2;
        options.Frames = value;
    }
    // Zero is a seed like the others; leaving the flag out keeps Seed empty instead.
    if (*seedOption)
    {
        std::uint64_t value = 0;
        if (!_readWholeNumber("--seed", seed, 0, value))
            return 2;
        options.Seed = value;
    }
    // An empty folder would quietly fall back to the user's own data folder.
    if (*dataDirOption && options.DataDir.empty())
    {
        std::fprintf(stderr, "--data-dir: expected a folder, not ''\n");
        return 2;
    }
    if (*levelOption)
        options.Level = level;
    if (*dailyOption)
    {
        // Both forms give a day number counted from 1970 in UTC, so "1970-01-02" is day 1. An
        // unreadable date gives nothing and is refused below.
        const std::optional<std::int64_t> day = daily == "today"
                                                    ? game::DailyField::DayAt(platform::UtcClock{}.Now())
                                                    : game::DailyField::ParseDay(daily);
        if (!day)
        {
            std::fprintf(stderr, "--daily: expected a date as YYYY-MM-DD (from 1970) or today, not '%s'\n",
                         daily.c_str());
            return 2;
        }
        if (options.Level)
        {
            std::fprintf(stderr, "--daily: plays the day's own level; leave out --level\n");
            return 2;
        }
        options.DailyDay = *day;
    }
    // Reads the Level and DailyDay set above, so it has to come after both. Naming --scene game
    // explicitly is accepted, since it equals the default.
    if (*replayOption && (options.Level || options.DailyDay || options.Autopilot || options.Scene != "game"))
    {
        std::fprintf(stderr, "--replay: plays its own level by its own inputs; leave out --level, "
                             "--daily, --autopilot and --scene\n");
        return 2;
    }
    if (!options.Language.empty() && !game::GameLanguage::IsShipped(options.Language))
    {
        std::string codes;
        // Joins the codes with ", " before each one but the first, so the message follows the
        // shipped list.
        for (const char* code : game::GameLanguage::LANGUAGES)
            codes += (codes.empty() ? "" : ", ") + std::string(code);
        std::fprintf(stderr, "--language: expected one of %s, not '%s'\n", codes.c_str(),
                     options.Language.c_str());
        return 2;
    }
    // Without --size, the width and height keep the defaults of AppOptions.
    if (!size.empty())
    {
        std::smatch match;
        // The whole text must match, so "540x960px" fails. Two to five digits a side keep
        // std::stoi within int, at most 99999, so it cannot throw. A size such as 200x960 passes
        // the pattern and is refused by the minimum width below.
        static const std::regex pattern(R"((\d{2,5})x(\d{2,5}))");
        if (!std::regex_match(size, match, pattern))
        {
            std::fprintf(stderr, "--size: expected WxH, for example 540x960, not '%s'\n", size.c_str());
            return 2;
        }
        options.Width = std::stoi(match[1]);
        options.Height = std::stoi(match[2]);
        if (options.Width < M_MIN_WIDTH || options.Height < M_MIN_HEIGHT)
        {
            std::fprintf(stderr, "--size: the window must be at least %dx%d, not '%s'\n", M_MIN_WIDTH,
                         M_MIN_HEIGHT, size.c_str());
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace app
