/*
 * Checks how the player's sign-in kind is kept as JSON in a data folder and read back, and which
 * text describes each kind. The fixture gives each test an emptied temporary folder, and the tests
 * write or read playerAuth.json there directly, so loading and saving are each checked against the
 * real text on disk. The warning count tells a normal fallback to NONE from a reported one. One
 * test goes through the shared instance instead, which takes its folder from UseFolder.
 */
#include "game/profile/PlayerAuth.h"
#include "game/session/GameSession.h"

#include "game/profile/AuthTypeEnumExtension.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

using game::AuthTypeEnum;
using game::PlayerAuth;

// A fresh data folder of its own for every test.
class PlayerAuthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Damaged files are meant to log warnings here, so the echo is switched off and TearDown
        // switches it on again. The counts belong to the whole process and would otherwise carry
        // over from earlier tests.
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
        // The test name keeps tests apart, but the same path can come up in a later run, so
        // leftovers are removed before the folder is opened.
        m_path = std::filesystem::temp_directory_path() /
                 ("starhaul-auth-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_path);
        m_folder.emplace(m_path.string());
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_path);
        engine::Log::SetEcho(true);
    }

    void WriteFile(const std::string& text) { std::ofstream(m_path / "playerAuth.json") << text; }
    std::string ReadFile() const
    {
        std::ifstream in(m_path / "playerAuth.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool FileExists() const { return std::filesystem::exists(m_path / "playerAuth.json"); }

    std::filesystem::path m_path;
    std::optional<engine::DataFolder> m_folder;
};

TEST_F(PlayerAuthTest, FirstStartReadsNoneAndWritesNothing)
{
    EXPECT_EQ(PlayerAuth::Load(*m_folder).AuthType, AuthTypeEnum::NONE);
    EXPECT_FALSE(FileExists());
    // A missing file is the normal first start, so it stays silent, while a damaged one logs a
    // warning.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING) + engine::Log::Count(engine::LogLevel::ERROR),
              0u);
}

TEST_F(PlayerAuthTest, SavedKindReadsBackInALaterProcess)
{
    PlayerAuth auth;
    auth.AuthType = AuthTypeEnum::ANONYMOUS;
    ASSERT_TRUE(auth.SaveTo(*m_folder));
    // Pins the exact text: four spaces of indent, the kind as its number, and no newline at the
    // end.
    EXPECT_EQ(ReadFile(), "{\n    \"AuthType\": 1\n}");
    EXPECT_EQ(PlayerAuth::Load(*m_folder).AuthType, AuthTypeEnum::ANONYMOUS);
}

TEST_F(PlayerAuthTest, FileIsReadByMemberName)
{
    // A missing member reads as NONE without a warning, and an unknown member before the wanted
    // one is skipped.
    const std::pair<const char*, AuthTypeEnum> cases[] = {
        {"{}", AuthTypeEnum::NONE},
        {R"({"Other": true, "AuthType": 2})", AuthTypeEnum::GOOGLE_PLAY},
        {R"({"AuthType": 3})", AuthTypeEnum::GAME_CENTER},
    };
    for (const auto& [text, expected] : cases)
    {
        WriteFile(text);
        EXPECT_EQ(PlayerAuth::Load(*m_folder).AuthType, expected) << text;
    }
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 0u);
}

TEST_F(PlayerAuthTest, DamagedFileReadsAsAFirstStartAndIsLeftAlone)
{
    // In order: a cut-off object, empty text, an array, a number given as text, a number that is
    // no kind, a negative one, and one too large for 32 bits, which must not wrap into a valid
    // kind.
    for (const char* text : {"{\"AuthType\": 2", "", "[2]", R"({"AuthType": "2"})", R"({"AuthType": 9})",
                             R"({"AuthType": -1})", R"({"AuthType": 99999999999})"})
    {
        engine::Log::ResetCounts();
        WriteFile(text);
        EXPECT_EQ(PlayerAuth::Load(*m_folder).AuthType, AuthTypeEnum::NONE) << text;
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u) << text;
        // Loading must not replace the damaged file with a default record.
        EXPECT_EQ(ReadFile(), text);
    }
}

TEST_F(PlayerAuthTest, InstanceReadsOnceAndSaveWritesIt)
{
    const game::GameSession session; // the run whose record this is
    WriteFile(R"({"AuthType": 1})");
    // The file and the folder are both in place before the first Instance call, because that call
    // does the reading.
    PlayerAuth::UseFolder(*m_folder);
    PlayerAuth& auth = PlayerAuth::Instance();
    EXPECT_EQ(auth.AuthType, AuthTypeEnum::ANONYMOUS);
    WriteFile(R"({"AuthType": 0})"); // not read again
    EXPECT_EQ(PlayerAuth::Instance().AuthType, AuthTypeEnum::ANONYMOUS);

    // The change is made through the reference, so Save finds it in the shared record. Load then
    // reads the disk afresh, which proves the write.
    auth.AuthType = AuthTypeEnum::GOOGLE_PLAY;
    ASSERT_TRUE(PlayerAuth::Save());
    EXPECT_EQ(PlayerAuth::Load(*m_folder).AuthType, AuthTypeEnum::GOOGLE_PLAY);
}

TEST(AuthTypeEnumExtension, Descriptions)
{
    // The value 7 matches no kind and falls back to the text of NONE.
    const std::pair<AuthTypeEnum, const char*> cases[] = {
        {AuthTypeEnum::NONE, "none"},
        {AuthTypeEnum::ANONYMOUS, "Anonymous"},
        {AuthTypeEnum::GOOGLE_PLAY, "GooglePlay"},
        {AuthTypeEnum::GAME_CENTER, "GameCenter"},
        {static_cast<AuthTypeEnum>(7), "none"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_STREQ(game::AuthTypeEnumExtension::ToDescription(value), text);
}

} // namespace
