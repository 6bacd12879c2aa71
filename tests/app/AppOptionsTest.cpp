// The command line: bad values are refused with one line and exit code 2, good ones reach
// the run as given.
#include "app/AppOptions.h"
#include "app/SystemLocales.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

// Parses "starhaul <args...>": the exit code it asks for (none to go on) and what it printed.
struct Parsed
{
    std::optional<int> Exit;
    std::string Stderr;
    app::AppOptions Options;
};

// Takes the arguments by value, so that it owns writable strings to point argv at. Options comes
// back together with the exit code, so a test can look at what was stored as well as at what was
// refused.
Parsed _parse(std::vector<std::string> args)
{
    // The first entry of argv is the program's name by convention, not an option. It goes in
    // before the pointers are taken: an insertion moves the strings and would leave earlier
    // pointers dangling.
    args.insert(args.begin(), "starhaul");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    Parsed parsed;
    // Only the parse is captured, and the capture is ended before returning: GoogleTest allows one
    // stderr capture at a time, and the next call starts another.
    testing::internal::CaptureStderr();
    parsed.Exit = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), parsed.Options);
    parsed.Stderr = testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(AppOptionsTest, SeedOutsideTheGeneratorsRangeIsRefused)
{
    // Values that a lenient conversion would let through: strtoull turns "-1" into
    // 18446744073709551615, stops at the letters of "12abc" and skips the space of " 7".
    // 18446744073709551616 is 2^64, one past the largest 64-bit seed.
    for (const char* seed :
         {"-1", "99999999999999999999999", "18446744073709551616", "12abc", "0x10", "1.5", "", " 7"})
    {
        SCOPED_TRACE(seed);
        const Parsed parsed = _parse({"--seed", seed});
        EXPECT_EQ(parsed.Exit, 2);
        EXPECT_NE(parsed.Stderr.find("--seed"), std::string::npos) << parsed.Stderr;
        // The refused value is looked for between quotes, so the empty seed must show as '' and "
        // 7" must keep its space.
        EXPECT_NE(parsed.Stderr.find(std::string("'") + seed + "'"), std::string::npos) << parsed.Stderr;
    }
}

TEST(AppOptionsTest, EveryBadValueLeavesWithTheSameCode)
{
    // One row for each way to fail: below the range, negative, an unknown name, a malformed size
    // and an unknown flag.
    const std::vector<std::string> cases[] = {
        {"--frames", "0"}, {"--level", "-3"}, {"--scene", "moon"}, {"--size", "99x"}, {"--no-such-flag"}};
    for (const std::vector<std::string>& args : cases)
    {
        SCOPED_TRACE(args[0]);
        const Parsed parsed = _parse(args);
        EXPECT_EQ(parsed.Exit, 2);
        EXPECT_FALSE(parsed.Stderr.empty());
    }
    // Asking for the version ends the run too, but as a success: Exit holds 0, where a run that
    // goes on holds nothing.
    EXPECT_EQ(_parse({"--version"}).Exit, 0);
}

TEST(AppOptionsTest, AValueNoRunCanUseIsNamedInOneShortLine)
{
    struct Case
    {
        std::vector<std::string> Args;
        const char* Said; // what the line must hold
    };
    // The bounds are tried from just outside: 0 and 2^64 for the frames, and a height of 99 beside
    // a width that is large enough. 2027-02-30 has the right form but is no day of the calendar,
    // and in the last row the date is good and only its company is wrong.
    const Case cases[] = {
        {{"--frames", "0"}, "--frames: expected a whole number from 1 to 18446744073709551615, not '0'"},
        {{"--frames", "abc"}, "not 'abc'"},
        {{"--frames", "18446744073709551616"}, "not '18446744073709551616'"},
        {{"--frames", "-1"}, "not '-1'"},
        {{"--data-dir", ""}, "--data-dir: expected a folder, not ''"},
        {{"--size", "10x10"}, "--size: the window must be at least 240x320, not '10x10'"},
        {{"--size", "540x99"}, "not '540x99'"},
        {{"--daily", "2027-02-30"},
         "--daily: expected a date as YYYY-MM-DD (from 1970) or today, not '2027-02-30'"},
        {{"--daily", "2027-01-02", "--level", "3"}, "--daily: plays the day's own level; leave out --level"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Args[0] + " " + c.Args[1]);
        const Parsed parsed = _parse(c.Args);
        EXPECT_EQ(parsed.Exit, 2);
        EXPECT_NE(parsed.Stderr.find(c.Said), std::string::npos) << parsed.Stderr;
        // The first line break must be the last character, so there is exactly one. Empty output
        // would make both sides npos; the search for Said above rules that out.
        EXPECT_EQ(parsed.Stderr.find('\n'), parsed.Stderr.size() - 1) << "not one line: " << parsed.Stderr;
        EXPECT_LT(parsed.Stderr.size(), 120u) << parsed.Stderr;
    }
    // Days are counted from 1970-01-01 as day 0: 57 years of 365 days and 14 leap days make 20819
    // for 2027-01-01, so the next day is 20820.
    EXPECT_EQ(_parse({"--daily", "2027-01-02"}).Options.DailyDay, 20820);
    // The limits themselves are accepted: 2^64 - 1 frames and the smallest window, 240x320.
    const Parsed most = _parse({"--frames", "18446744073709551615", "--size", "240x320", "--data-dir", "d"});
    EXPECT_EQ(most.Exit, std::nullopt) << most.Stderr;
    EXPECT_EQ(most.Options.Frames, 18446744073709551615ull);
    EXPECT_EQ(most.Options.Width, 240);
    EXPECT_EQ(most.Options.DataDir, "d");
}

TEST(AppOptionsTest, SeedInRangeIsTakenAsGiven)
{
    const std::pair<const char*, std::uint64_t> cases[] = {
        {"0", 0}, {"42", 42}, {"18446744073709551615", 18446744073709551615ull}};
    for (const auto& [text, seed] : cases)
    {
        SCOPED_TRACE(text);
        const Parsed parsed = _parse({"--seed", text});
        EXPECT_EQ(parsed.Exit, std::nullopt) << parsed.Stderr;
        EXPECT_EQ(parsed.Options.Seed, seed);
    }
    // Without the flag the seed is absent, which differs from the seed 0 accepted above.
    EXPECT_EQ(_parse({}).Options.Seed, std::nullopt);
}

TEST(AppOptionsTest, OnlyAShippedLanguageIsTaken)
{
    // Near misses of real codes: the wrong case, a country added, three letters instead of two.
    // They are refused, not mended.
    for (const char* code : {"xx", "FR", "en_US", "deu"})
    {
        SCOPED_TRACE(code);
        const Parsed parsed = _parse({"--language", code});
        EXPECT_EQ(parsed.Exit, 2);
        EXPECT_NE(parsed.Stderr.find("--language"), std::string::npos) << parsed.Stderr;
        EXPECT_NE(parsed.Stderr.find(std::string("'") + code + "'"), std::string::npos) << parsed.Stderr;
    }
    const Parsed german = _parse({"--language", "de"});
    EXPECT_EQ(german.Exit, std::nullopt) << german.Stderr;
    EXPECT_EQ(german.Options.Language, "de");
}

TEST(SystemLocalesTest, TheRequestedLanguageKeepsThePlayersCountryForIt)
{
    struct Case
    {
        const char* Requested;
        std::vector<game::GameLanguage::Locale> Preferred;
        game::GameLanguage::Locale Expected;
    };
    // In the first row German comes first, but the request is French, so the player's fr entry
    // gives CA. In the second no entry is Spanish and the country stays empty, not borrowed from
    // de. With no request, it/IT is passed over for es/AR, and an empty list ends at en/US.
    const Case cases[] = {
        {"fr", {{"de", "DE"}, {"fr", "CA"}}, {"fr", "CA"}},
        {"es", {{"de", "DE"}}, {"es", ""}},
        {"", {{"it", "IT"}, {"es", "AR"}}, {"es", "AR"}},
        {"", {}, {"en", "US"}},
    };
    for (const Case& c : cases)
    {
        const game::GameLanguage::Locale chosen = app::ChooseLocale(c.Requested, c.Preferred);
        EXPECT_EQ(chosen.Language, c.Expected.Language) << c.Requested;
        EXPECT_EQ(chosen.Country, c.Expected.Country) << c.Requested;
    }
}

} // namespace
