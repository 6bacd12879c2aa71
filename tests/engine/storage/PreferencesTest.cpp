/*
 * Sets integers through one Preferences object and reads them back through a second one over the
 * same folder, which stands for a restart of the program. Other tests put a broken or partly
 * unusable file in place first and check what is still readable. Warning counts show whether bad
 * content was reported, and how often.
 */
#include "engine/storage/Preferences.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace
{

class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // Each call makes a new DataFolder over the same path, so two Preferences share nothing but
    // the file on disk.
    engine::DataFolder Folder() const { return engine::DataFolder(m_temp.Path()); }
    // Gives the raw file text, bypassing Preferences, or an empty string if the file can't be
    // read.
    std::string StoredText() const
    {
        std::string text;
        Folder().ReadText(engine::Preferences::FILE_NAME, text);
        return text;
    }

    TempFolder m_temp;
};

TEST_F(PreferencesTest, SurviveARestart)
{
    {
        engine::Preferences preferences(Folder());
        EXPECT_FALSE(preferences.HasKey("MutePreference"));
        EXPECT_EQ(preferences.GetInt("MusicPreference", 1), 1);
        EXPECT_TRUE(preferences.SetInt("MutePreference", 1));
        EXPECT_TRUE(preferences.SetInt("MusicPreference", 0));
        EXPECT_TRUE(preferences.SetInt("MutePreference", 0));
        // The fallback 7 differs from the stored 0, so a 0 can only come from the store. The reads
        // after the restart use the same trick.
        EXPECT_EQ(preferences.GetInt("MutePreference", 7), 0);
    }
    const engine::Preferences restarted(Folder());
    EXPECT_TRUE(restarted.HasKey("MutePreference"));
    EXPECT_EQ(restarted.GetInt("MutePreference", 7), 0);
    EXPECT_EQ(restarted.GetInt("MusicPreference", 1), 0);
    // Starting without a file is normal and must not be logged.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING) + engine::Log::Count(engine::LogLevel::ERROR),
              0u);
}

TEST_F(PreferencesTest, DamagedFileReadsAsEmptyAndStaysUntilTheNextSet)
{
    const std::string damaged = "{\"MutePreference\": 1,";
    ASSERT_TRUE(Folder().WriteText(engine::Preferences::FILE_NAME, damaged));

    engine::Preferences preferences(Folder());
    EXPECT_FALSE(preferences.HasKey("MutePreference"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u);
    // Loading must not rewrite the file: the damaged text stays on disk until a value is set.
    EXPECT_EQ(StoredText(), damaged);

    ASSERT_TRUE(preferences.SetInt("MusicPreference", 0));
    const engine::Preferences restarted(Folder());
    EXPECT_FALSE(restarted.HasKey("MutePreference"));
    EXPECT_EQ(restarted.GetInt("MusicPreference", 1), 0);
    // Still the one warning from the first load, so the set has replaced the damaged text with a
    // file that parses.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u);
}

TEST_F(PreferencesTest, MemberThatIsNoIntegerIsSkipped)
{
    ASSERT_TRUE(
        Folder().WriteText(engine::Preferences::FILE_NAME,
                           R"({"MutePreference": "yes", "MusicPreference": 0, "Volume": 4294967296})"));
    const engine::Preferences preferences(Folder());
    EXPECT_FALSE(preferences.HasKey("MutePreference"));
    EXPECT_FALSE(preferences.HasKey("Volume"));
    EXPECT_EQ(preferences.GetInt("MusicPreference", 1), 0);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 2u);
}

} // namespace
