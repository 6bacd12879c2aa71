// --print-profile through the runtime the player runs: what it prints is the record the
// game plays with, damaged members replaced, with one log line per member it dropped.
#include "app/ProfilePrinter.h"

#include "app/GameRuntime.h"
#include "engine/core/Log.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <string>

namespace
{

class ProfilePrinterTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }

    // One --print-profile run over the test's data folder: its exit code and stdout.
    std::pair<int, std::string> PrintProfile()
    {
        app::AppOptions options;
        options.Headless = true;
        options.PrintProfile = true;
        options.DataDir = m_folder.Path();
        app::GameRuntime runtime(options);
        EXPECT_TRUE(runtime.Open());
        engine::Log::ResetCounts();
        testing::internal::CaptureStdout();
        const int code = app::PrintProfile(runtime);
        return {code, testing::internal::GetCapturedStdout()};
    }

    // Replaces a stored member of every player record, straight in the file.
    void StoreMember(const char* member, const char* json)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_folder.Path() + "/cloud.sqlite3").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "UPDATE nodes SET value = ?1 WHERE path LIKE 'users/%/' || ?2", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, json, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, member, -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
        EXPECT_EQ(sqlite3_changes(db), 1) << member;
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    platform::test::TempFolder m_folder;
};

TEST_F(ProfilePrinterTest, PrintsTheRecordAsTheGameReadsItWithOneLinePerDroppedMember)
{
    const auto [firstCode, created] = PrintProfile(); // the first start creates the record
    ASSERT_EQ(firstCode, 0);
    ASSERT_EQ(nlohmann::json::parse(created).value("Gold", -1), 0) << created;

    StoreMember("Gold", R"("lots")");
    StoreMember("CurrLevel", "-5");
    StoreMember("ItemsUnlocked", R"("0,2,x")");
    StoreMember("Life", "3");

    const auto [code, printed] = PrintProfile();
    ASSERT_EQ(code, 0);
    const nlohmann::json record = nlohmann::json::parse(printed, nullptr, false);
    ASSERT_TRUE(record.is_object()) << printed;
    EXPECT_EQ(record["Gold"], 0);
    EXPECT_EQ(record["CurrLevel"], 0);
    EXPECT_EQ(record["ItemsUnlocked"], "0,2");
    EXPECT_EQ(record["Life"], 3); // a sound member is printed as stored
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 3u);
}

} // namespace
