/*
 * Checks how platform settings are read from JSON, through Load for a file and FromJson for text.
 * A setting that is absent or refused keeps its default, and the number of logged errors tells the
 * two apart: absence is silent, refusal is not. That number is kept statically by the log, so the
 * fixture clears it before each test, and the table test clears it again before each parse.
 */
#include "platform/PlatformConfig.h"

#include "engine/core/Log.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
using platform::PlatformConfig;

class PlatformConfigTest : public ::testing::Test
{
protected:
    PlatformConfigTest()
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    ~PlatformConfigTest() override { engine::Log::SetEcho(true); }

    // Counts the errors logged since the last ResetCounts, not those of one particular call.
    static std::size_t Errors() { return engine::Log::Count(engine::LogLevel::ERROR); }
};

TEST_F(PlatformConfigTest, MissingFileGivesTheDefaultsWithoutSecrets)
{
    platform::test::TempFolder folder;
    const PlatformConfig config = PlatformConfig::Load(folder.Path() + "/platform.json");
    EXPECT_EQ(config.DatabaseFile, "cloud.sqlite3");
    EXPECT_EQ(config.LeaderboardId, "levels");
    EXPECT_EQ(config.GameServiceUser, "");
    EXPECT_EQ(config.AnalyticsSecretKey, "");
    // Having no file is a normal way to start and must not be logged as an error.
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(PlatformConfigTest, ReadsTheFileAndKeepsDefaultsForWhatIsMissing)
{
    platform::test::TempFolder folder;
    const std::string path = folder.Path() + "/platform.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load opens it.
    std::ofstream(path) << R"({"LeaderboardId": "CgkI_levels", "AdGameId": "4242", "AdTestMode": true,
                               "AdTimeoutSeconds": 12.5, "AnalyticsSecretKey": "from-the-deployment",
                               "SomethingElse": [1, 2]})";
    const PlatformConfig config = PlatformConfig::Load(path);
    EXPECT_EQ(config.LeaderboardId, "CgkI_levels");
    EXPECT_EQ(config.AdGameId, "4242");
    EXPECT_TRUE(config.AdTestMode);
    EXPECT_FLOAT_EQ(config.AdTimeoutSeconds, 12.5f);
    EXPECT_EQ(config.AnalyticsSecretKey, "from-the-deployment");
    EXPECT_EQ(config.DatabaseFile, "cloud.sqlite3");
    // The unknown member "SomethingElse" is passed over without an error.
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(PlatformConfigTest, BadMembersAreLoggedOneByOneAndKeepTheirDefaults)
{
    // Comparing with a default-constructed config keeps this test valid when a default value
    // changes.
    const PlatformConfig defaults;
    const PlatformConfig config = PlatformConfig::FromJson(
        R"({"LeaderboardId": 7, "AdTestMode": "yes", "AdStandInSeconds": -1, "AdTimeoutSeconds": "long",
            "DatabaseFile": "../elsewhere.sqlite3", "AdGameId": "4242"})",
        "test");
    EXPECT_EQ(config.LeaderboardId, defaults.LeaderboardId);
    EXPECT_EQ(config.AdTestMode, defaults.AdTestMode);
    EXPECT_EQ(config.AdStandInSeconds, defaults.AdStandInSeconds);
    EXPECT_EQ(config.AdTimeoutSeconds, defaults.AdTimeoutSeconds);
    EXPECT_EQ(config.DatabaseFile, defaults.DatabaseFile);
    EXPECT_EQ(config.AdGameId, "4242"); // the good member next to them still counts
    // One error for each refused member: a number as text, a text as bool, a negative duration, a
    // text as number and a file name that leaves its folder.
    EXPECT_EQ(Errors(), 5u);
}

TEST_F(PlatformConfigTest, TimeOutShorterThanTheStandInFallsBackToBothDefaults)
{
    // Each value would do alone, but 6 is shorter than 8. The two are judged as a pair, so both
    // fall back and one error covers them.
    const PlatformConfig config =
        PlatformConfig::FromJson(R"({"AdStandInSeconds": 8, "AdTimeoutSeconds": 6})", "test");
    EXPECT_EQ(config.AdStandInSeconds, PlatformConfig{}.AdStandInSeconds);
    EXPECT_EQ(config.AdTimeoutSeconds, PlatformConfig{}.AdTimeoutSeconds);
    EXPECT_EQ(Errors(), 1u);
}

TEST_F(PlatformConfigTest, TextThatIsNotAnObjectGivesTheDefaults)
{
    // The brackets balance, so only the depth of 30,000 arrays is wrong. The valid LeaderboardId
    // in front of them must not be kept either.
    const std::string deep =
        R"({"LeaderboardId": "deep", "Junk": )" + std::string(30000, '[') + std::string(30000, ']') + "}";
    for (const std::string& text :
         {std::string(), std::string("[1]"), std::string("{\"LeaderboardId\": "), std::string("null"), deep})
        EXPECT_EQ(PlatformConfig::FromJson(text, "test").LeaderboardId, "levels") << text.substr(0, 40);
    // Five texts, one error each; the empty text counts as an error too, unlike a missing file.
    EXPECT_EQ(Errors(), 5u);
}

TEST_F(PlatformConfigTest, TheHostedStoreAndTheProviderAreChosenOnlyByAnHttpAddress)
{
    // Url is the address expected after parsing, empty when none was given or it was refused. An
    // accepted address loses its trailing slash, as the third case shows.
    const struct
    {
        const char* Json;
        const char* Url;
        std::size_t Errors;
    } cases[] = {
        {R"({})", "", 0},
        {R"({"cloud": "http://127.0.0.1:8080"})", "http://127.0.0.1:8080", 0},
        {R"({"cloud": "https://cloud.example.org/"})", "https://cloud.example.org", 0},
        {R"({"cloud": "file:///etc/passwd"})", "", 1},
        {R"({"cloud": 8080})", "", 1},
    };
    for (const auto& c : cases)
    {
        engine::Log::ResetCounts();
        EXPECT_EQ(PlatformConfig::FromJson(c.Json, "test").CloudUrl, c.Url) << c.Json;
        EXPECT_EQ(Errors(), c.Errors) << c.Json;
        // The identity provider's address is held to the same rule.
        std::string provider = c.Json;
        // Renames the key to run the same case again; 7 is the length of "cloud" with its quotes.
        // The {} case has no such key and is parsed unchanged.
        if (const std::size_t at = provider.find("\"cloud\""); at != std::string::npos)
            provider.replace(at, 7, "\"GameServiceProvider\"");
        engine::Log::ResetCounts();
        EXPECT_EQ(PlatformConfig::FromJson(provider, "test").GameServiceProvider, c.Url) << provider;
        EXPECT_EQ(Errors(), c.Errors) << provider;
    }
}

} // namespace
