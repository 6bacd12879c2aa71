// The command line: bad values are refused with one line and exit code 2, good ones reach
// the run as given.
#include "app/AppOptions.h"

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

Parsed _parse(std::vector<std::string> args)
{
    // The program name goes in first, because argv points into these strings and an insert after
    // the pointers were taken could move them.
    args.insert(args.begin(), "starhaul");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    Parsed parsed;
    // The capture covers the ParseOptions call alone and ends before returning, so each _parse
    // sees just its own messages.
    testing::internal::CaptureStderr();
    parsed.Exit = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), parsed.Options);
    parsed.Stderr = testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(AppOptionsTest, SeedOutsideTheGeneratorsRangeIsRefused)
{
    // 18446744073709551616 is 2^64, one more than 64 bits can hold. The empty seed must be quoted
    // too, so its message has to contain ''.
    for (const char* seed :
         {"-1", "99999999999999999999999", "18446744073709551616", "12abc", "0x10", "1.5", "", " 7"})
    {
        SCOPED_TRACE(seed);
        const Parsed parsed = _parse({"--seed", seed});
        EXPECT_EQ(parsed.Exit, 2);
        EXPECT_NE(parsed.Stderr.find("--seed"), std::string::npos) << parsed.Stderr;
        EXPECT_NE(parsed.Stderr.find(std::string("'") + seed + "'"), std::string::npos) << parsed.Stderr;
    }
}

TEST(AppOptionsTest, EveryBadValueLeavesWithTheSameCode)
{
    const std::vector<std::string> cases[] = {
        {"--frames", "0"}, {"--level", "-3"}, {"--scene", "moon"}, {"--size", "99x"}, {"--no-such-flag"}};
    for (const std::vector<std::string>& args : cases)
    {
        SCOPED_TRACE(args[0]);
        const Parsed parsed = _parse(args);
        EXPECT_EQ(parsed.Exit, 2);
        EXPECT_FALSE(parsed.Stderr.empty());
    }
    // An exit code of 0 is not the same as none: 0 ends the run with success, nullopt lets it go
    // on.
    EXPECT_EQ(_parse({"--version"}).Exit, 0);
}

TEST(AppOptionsTest, SeedInRangeIsTakenAsGiven)
{
    // 18446744073709551615 is 2^64 - 1, the largest seed that fits.
    const std::pair<const char*, std::uint64_t> cases[] = {
        {"0", 0}, {"42", 42}, {"18446744073709551615", 18446744073709551615ull}};
    for (const auto& [text, seed] : cases)
    {
        SCOPED_TRACE(text);
        const Parsed parsed = _parse({"--seed", text});
        EXPECT_EQ(parsed.Exit, std::nullopt) << parsed.Stderr;
        EXPECT_EQ(parsed.Options.Seed, seed);
    }
    // Seed stays empty without the flag, so a given 0 can be told from none.
    EXPECT_EQ(_parse({}).Options.Seed, std::nullopt);
}

} // namespace
