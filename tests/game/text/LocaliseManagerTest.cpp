/*
 * Tests the text lookup against small translation files that each test writes to a temporary
 * folder. A manager built on that folder loads English at the first Get if no language is set, and
 * ChangeLang falls back to English when a file is missing. Failures show only as empty texts and
 * log entries, so most checks pair a returned text with a count of warnings or errors. Those
 * counts are shared by the whole process, which is why SetUp resets them before each test.
 */
#include "game/text/LocaliseManager.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

using game::LocaliseManager;

// A resources folder of its own for every test, with the translation files it writes.
class LocaliseManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
        // The folder carries the name of the running test, so two tests do not see each other's
        // files. It is removed before it is created in case an aborted run left it behind.
        m_root =
            std::filesystem::temp_directory_path() /
            ("starhaul-loca-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "localisation");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_root);
        engine::Log::SetEcho(true);
    }

    void WriteLang(const std::string& code, const std::string& json)
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a manager reads it.
        std::ofstream(m_root / "localisation" / ("localisation_" + code + ".json")) << json;
    }
    // Each call gives a manager with nothing loaded yet, so files have to be written before its
    // first Get.
    LocaliseManager Make() { return LocaliseManager(engine::Resources(m_root.string())); }
    static std::size_t Count(engine::LogLevel level) { return engine::Log::Count(level); }

    std::filesystem::path m_root;
};

// Mixes good and faulty entries on purpose: an id given twice, an id without a text and a text
// without an id. The rest of the file still has to load.
constexpr const char* M_EN = R"({"translations": [
    {"id": "Default.TapToPlay", "v": "Tap to play level %numLevel%"},
    {"id": "Default.Won", "v": "old"},
    {"id": "Default.Won", "v": "new"},
    {"id": "Default.Cargo"},
    {"v": "no id"}
]})";

TEST_F(LocaliseManagerTest, FirstGetLoadsEnglishAndWarnsOnce)
{
    WriteLang("en", M_EN);
    LocaliseManager manager = Make();
    EXPECT_EQ(manager.Get("Default.TapToPlay"), "Tap to play level %numLevel%");
    EXPECT_EQ(Count(engine::LogLevel::WARNING), 2u); // no current language; one entry without an id
    // The second Get answers from memory: reading the file again would warn about the entry
    // without an id once more.
    EXPECT_EQ(manager.Get("Default.TapToPlay"), "Tap to play level %numLevel%");
    EXPECT_EQ(Count(engine::LogLevel::WARNING), 2u);
    EXPECT_EQ(Count(engine::LogLevel::ERROR), 0u);
}

TEST_F(LocaliseManagerTest, LookupsOfTheLoadedFile)
{
    WriteLang("en", M_EN);
    LocaliseManager manager = Make();
    const std::pair<const char*, const char*> cases[] = {
        {"Default.Won", "new"},    // the later of two entries
        {"Default.Cargo", ""},     // an entry without text
        {"Default.Missing", ""},   // no such key
        {"default.taptoplay", ""}, // keys are compared exactly
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(manager.Get(key), text) << key;
    // A key that is not found gives an empty text but is not logged as an error.
    EXPECT_EQ(Count(engine::LogLevel::ERROR), 0u);
}

TEST_F(LocaliseManagerTest, WithoutEnglishEveryGetIsEmptyAndLogsAgain)
{
    LocaliseManager manager = Make();
    // A failed load is not remembered, so each Get tries again and adds one warning and one error.
    for (int call = 1; call <= 3; ++call)
    {
        EXPECT_EQ(manager.Get("Default.TapToPlay"), "");
        EXPECT_EQ(Count(engine::LogLevel::WARNING), static_cast<std::size_t>(call));
        EXPECT_EQ(Count(engine::LogLevel::ERROR), static_cast<std::size_t>(call));
    }
    // The log names the resource, with a capital L and no extension, and not the path on disk.
    EXPECT_NE(engine::Log::LastLine().find("'Localisation/localisation_en'"), std::string::npos)
        << engine::Log::LastLine();
}

TEST_F(LocaliseManagerTest, UnreadableEnglishCountsAsMissing)
{
    // A file cut off in the middle, valid JSON that is not an object, and a file with nothing in
    // it.
    for (const char* damaged : {"{\"translations\": [", "[]", ""})
    {
        engine::Log::ResetCounts();
        WriteLang("en", damaged);
        LocaliseManager manager = Make();
        EXPECT_EQ(manager.Get("Default.TapToPlay"), "") << damaged;
        EXPECT_EQ(Count(engine::LogLevel::ERROR), 1u) << damaged;
    }
}

TEST_F(LocaliseManagerTest, MissingLanguageFallsBackToEnglish)
{
    WriteLang("en", M_EN);
    WriteLang("fr", R"({"translations": [{"id": "Default.Won", "v": "gagné"}]})");
    LocaliseManager manager = Make();

    manager.ChangeLang("de");
    // The missing German file logs two errors before English takes over.
    EXPECT_EQ(Count(engine::LogLevel::ERROR), 2u);
    EXPECT_EQ(engine::Log::LastLine(), "[LocaliseManager] Changed the language to en");
    EXPECT_EQ(manager.Get("Default.Won"), "new");

    manager.ChangeLang("fr");
    EXPECT_EQ(manager.Get("Default.Won"), "gagné");

    // Loaded languages stay in memory: switching back reads no file.
    std::filesystem::remove_all(m_root / "localisation");
    manager.ChangeLang("en");
    EXPECT_EQ(manager.Get("Default.Won"), "new");
    // Still the two errors from German: neither loading French nor going back to English without
    // its file has added one.
    EXPECT_EQ(Count(engine::LogLevel::ERROR), 2u);
}

} // namespace
