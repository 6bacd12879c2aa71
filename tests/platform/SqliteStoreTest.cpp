/*
 * Runs the SQLite-backed store against real files in temporary folders, through the database and
 * sign-in layers built on it. Requests are issued first, then the store is flushed and the
 * completion queue drained, and only then are the captured results checked. The cases cover writes
 * still pending at shutdown, a file that cannot be opened, and names that must be refused without
 * touching the folder.
 */
#include "platform/SqliteStore.h"

#include "engine/core/Log.h"
#include "platform/CompletionQueue.h"
#include "platform/SqliteCloudAuth.h"
#include "platform/SqliteCloudDatabase.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

namespace
{
using platform::CompletionQueue;
using platform::RequestStatus;
using platform::SqliteStore;

std::string _journalMode(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    std::string mode = sqlite3_step(statement) == SQLITE_ROW
                           ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                           : "";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return mode;
}

TEST(SqliteStore, WritesIssuedJustBeforeQuittingAreKept)
{
    platform::test::TempFolder folder;
    CompletionQueue completions;
    {
        SqliteStore store(folder.Path(), "cloud.sqlite3", std::chrono::milliseconds(1));
        platform::SqliteCloudDatabase database(store, completions);
        // All twenty writes share one path, so reading back 20 shows that the last one survived
        // and that none landed after it.
        for (int gold = 1; gold <= 20; ++gold)
            database.SetValue("users/u1/Gold", gold);
    } // the game quits with the writes still queued
    SqliteStore store(folder.Path(), "cloud.sqlite3");
    EXPECT_EQ(_journalMode(store.FilePath()), "wal");
    platform::SqliteCloudDatabase database(store, completions);
    std::optional<std::string> gold;
    database.GetValue("users/u1/Gold", [&](const platform::DatabaseResult& r) { gold = r.RawJson; });
    // Flush comes before the drain so that the read's result is already queued when completions
    // are delivered; gold stays empty until then.
    store.Flush();
    completions.DrainCompletions();
    EXPECT_EQ(gold, "20");
}

TEST(SqliteStore, FileThatCannotBeOpenedFailsEveryRequestWithAText)
{
    engine::Log::SetEcho(false);
    // The log counts are shared by the whole process, so earlier tests' errors must not count
    // here.
    engine::Log::ResetCounts();
    platform::test::TempFolder folder;
    CompletionQueue completions;
    SqliteStore store(folder.Path() + "/no-such-folder", "cloud.sqlite3");
    EXPECT_FALSE(store.IsOpen());
    platform::SqliteCloudDatabase database(store, completions);
    platform::SqliteCloudAuth auth(store, completions);

    platform::DatabaseResult read;
    platform::AuthResult signIn;
    // This write has no callback, so its failure can show only in the error count.
    database.SetValue("users/u1/Gold", 1);
    database.GetValue("users/u1/Gold", [&](const platform::DatabaseResult& r) { read = r; });
    auth.SignInAnonymously([&](const platform::AuthResult& r) { signIn = r; });
    store.Flush();
    completions.DrainCompletions();
    EXPECT_EQ(read.Status, RequestStatus::FAILURE);
    EXPECT_FALSE(read.Error.empty());
    EXPECT_EQ(signIn.Status, RequestStatus::FAILURE);
    EXPECT_FALSE(signIn.Error.empty());
    EXPECT_FALSE(auth.CurrentUser());
    EXPECT_GE(engine::Log::Count(engine::LogLevel::ERROR), 2u); // the file, then the lost write
    engine::Log::SetEcho(true);
}

TEST(SqliteStore, ANameThatIsNoPlainFileNameOpensNothingAndTouchesNoOtherFile)
{
    // The explicit length 15 keeps the embedded NUL: 13 characters, the NUL and an x. Cut at the
    // NUL, the name would match the file planted below.
    const std::string names[] = {std::string("cloud.sqlite3\0x", 15), "../cloud.sqlite3",
                                 std::string(300, 'a')};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name.size());
        platform::test::TempFolder folder;
        const std::string store = folder.Path() + "/cloud.sqlite3";
        std::FILE* file = std::fopen(store.c_str(), "w");
        std::fputs("the player's store", file);
        std::fclose(file);
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
        {
            CompletionQueue completions;
            SqliteStore refused(folder.Path(), name);
            platform::SqliteCloudDatabase database(refused, completions); // its queue's reserve too
            refused.Flush();
            EXPECT_FALSE(refused.IsOpen());
        }
        engine::Log::SetEcho(true);
        EXPECT_GE(engine::Log::Count(engine::LogLevel::ERROR), 1u);
        // The planted text is 18 bytes long.
        EXPECT_EQ(std::filesystem::file_size(store), 18u) << "a write landed on the player's store";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

} // namespace
