#include "app/AppOptions.h"
#include "app/SystemLocales.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::optional<int> _parse(std::vector<std::string> args, app::AppOptions& options)
{
    args.insert(args.begin(), "starhaul");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(AppOptions, ABadValueEndsTheRunWithCodeTwo)
{
    const std::vector<std::vector<std::string>> bad = {
        {"--language", "xx"},
        {"--language", "FR"},
        {"--language", "en_US"},
        {"--size", "big"},
    };
    for (const std::vector<std::string>& args : bad)
    {
        app::AppOptions options;
        testing::internal::CaptureStderr();
        const std::optional<int> exit = _parse(args, options);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(exit, 2) << args[0] << " " << args[1];
        EXPECT_NE(said.find(args[0]), std::string::npos) << "the line names the flag: " << said;
    }
}

TEST(AppOptions, TakesAShippedLanguage)
{
    app::AppOptions options;
    EXPECT_EQ(_parse({"--language", "de"}, options), std::nullopt);
    EXPECT_EQ(options.Language, "de");
}

TEST(SystemLocales, TheRequestedLanguageKeepsThePlayersCountryForIt)
{
    struct Case
    {
        const char* Requested;
        std::vector<game::GameLanguage::Locale> Preferred;
        game::GameLanguage::Locale Expected;
    };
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
