/*
 * Follows cloud writes that the SQLite store could not land. Such a write stays pending and keeps
 * its place in issue order until a later write, a timed retry, the end of the database object or
 * the next start lands it. Failures are made in two ways: a page limit on the store's own
 * connection, or a FaultPlan handed to the database. Requests finish in the background, so the
 * tests settle the harness before they look at a result or at HasPendingWrites. A write that no
 * attempt could ever store is the exception and is dropped at once.
 */
#include "platform/SqliteCloudDatabase.h"

#include "engine/core/Log.h"
#include "platform/support/StoreHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <optional>
#include <string>

namespace
{
using platform::DatabaseResult;
using platform::Fault;
using platform::FaultPlan;
using platform::RequestKind;
using platform::RequestStatus;
using platform::SqliteCloudDatabase;
using platform::test::StoreHarness;
using Json = nlohmann::json;

class KeptWritesTest : public ::testing::Test
{
protected:
    // These tests provoke errors on purpose, so the echo is off while they run and on again for
    // whatever follows in the same process.
    KeptWritesTest() { engine::Log::SetEcho(false); }
    ~KeptWritesTest() override { engine::Log::SetEcho(true); }

    // The callback fills a local by reference, so Settle has to run before the function returns.
    // An absent node gives a null Json, which is what a comparison with Json() checks.
    Json ReadJson(SqliteCloudDatabase& database, const std::string& path)
    {
        DatabaseResult result;
        database.GetValue(path, [&](const DatabaseResult& r) { result = r; });
        Harness.Settle();
        EXPECT_EQ(result.Status, RequestStatus::SUCCESS) << result.Error;
        return result.RawJson ? Json::parse(*result.RawJson) : Json();
    }

    // The disk is full for the store's own connection: the file may not grow by a page.
    static void FillDisk(StoreHarness& harness, bool full)
    {
        harness.Store->Post([full](sqlite3* db) {
            sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            // SQLite does not lower the limit below the present size of the file, so asking for 1
            // freezes the file at the pages it already has.
            sqlite3_exec(db, full ? "PRAGMA max_page_count = 1" : "PRAGMA max_page_count = 1073741823",
                         nullptr, nullptr, nullptr);
        });
        harness.Store->Flush();
    }

    StoreHarness Harness;
};

// A long text needs pages of its own, so that a full disk cannot take it in free space.
std::string _cargo(char mark)
{
    // With pages of 4,096 bytes, 20,000 characters take up nearly five. The mark tells two texts
    // of equal length apart.
    return std::string(20000, mark);
}

TEST_F(KeptWritesTest, WritesOnAFullDiskLandInIssueOrderWithTheNextWriteOnceThereIsRoom)
{
    SqliteCloudDatabase database(*Harness.Store, Harness.Completions);
    database.SetValue("users/u1/CurrLevel", 4);
    Harness.Settle();

    FillDisk(Harness, true);
    engine::Log::ResetCounts();
    database.SetValue("users/u1/ItemsUnlocked", _cargo('a'));
    // Even if this small number would fit into the existing pages, it must wait behind the text
    // issued before it. That is why CurrLevel still reads 4 below.
    database.SetValue("users/u1/CurrLevel", 5);
    database.SetValue("users/u1/ItemsUnlocked", _cargo('b'));
    Harness.Settle();
    EXPECT_TRUE(database.HasPendingWrites());
    EXPECT_GE(engine::Log::Count(engine::LogLevel::ERROR), 3u); // every write that did not land says so
    EXPECT_EQ(ReadJson(database, "users/u1/CurrLevel"), 4);     // nothing half-applied

    FillDisk(Harness, false);
    // No Update runs here, so this write is what sets the kept ones going. They land as 'a', 5,
    // 'b' and then 30, which leaves the second text in ItemsUnlocked.
    database.SetValue("users/u1/Gold", 30);
    const Json record = ReadJson(database, "users/u1");
    EXPECT_FALSE(database.HasPendingWrites());
    EXPECT_EQ(record, (Json{{"CurrLevel", 5}, {"ItemsUnlocked", _cargo('b')}, {"Gold", 30}}));
}

TEST_F(KeptWritesTest, AWriteKeptInMemoryLandsWithoutAnotherWriteOnceThereIsRoom)
{
    enum class Then
    {
        WAIT,    // the frames go on: the retry every few seconds
        END_RUN, // the game quits: the last attempt
    };
    for (Then then : {Then::WAIT, Then::END_RUN})
    {
        StoreHarness harness;
        // Held by pointer so that the test can end the database at a chosen moment while its store
        // lives on.
        auto database = std::make_unique<SqliteCloudDatabase>(*harness.Store, harness.Completions);
        database->SetValue("users/u1/CurrLevel", 4);
        harness.Settle();
        FillDisk(harness, true);
        database->SetValue("users/u1/ItemsUnlocked", _cargo('a'));
        harness.Settle();
        ASSERT_TRUE(database->HasPendingWrites());
        FillDisk(harness, false);

        if (then == Then::WAIT)
        {
            // Two halves of the interval: the first must not start a retry, the second completes
            // the interval and must.
            database->Update(platform::RetryClock::INTERVAL_SECONDS / 2); // not yet
            harness.Settle();
            EXPECT_TRUE(database->HasPendingWrites());
            database->Update(platform::RetryClock::INTERVAL_SECONDS / 2);
            harness.Settle();
            EXPECT_FALSE(database->HasPendingWrites());
        }
        // In the END_RUN round the text is still pending here, and the destructor has to land it.
        // In the WAIT round it has landed already.
        database.reset();
        SqliteCloudDatabase next(*harness.Store, harness.Completions);
        DatabaseResult result;
        next.GetValue("users/u1/ItemsUnlocked", [&](const DatabaseResult& r) { result = r; });
        harness.Settle();
        // RawJson holds JSON text, so the expected value needs the quotes that dump() puts around
        // a string.
        EXPECT_EQ(result.RawJson, Json(_cargo('a')).dump()) << (then == Then::WAIT ? "wait" : "end of run");
    }
}

TEST_F(KeptWritesTest, WritesThatFailedLandAtTheNextStartBeforeAnythingElse)
{
    for (Fault fault : {Fault::FAIL, Fault::CANCEL})
    {
        StoreHarness harness;
        {
            // This scope ends the first database before harness.Store is replaced, because the
            // database was built on that store.
            FaultPlan faults;
            faults.Inject(RequestKind::WRITE, fault);
            SqliteCloudDatabase database(*harness.Store, harness.Completions, faults);
            // Order matters when these are landed later: a write of the whole record replaces
            // everything below it, so landing it last would turn 7 and 120 back into 0.
            database.SetRawJson("users/u1", R"({"CurrLevel":0,"Gold":0})");
            database.SetValue("users/u1/CurrLevel", 7);
            database.SetValue("users/u1/Gold", 120);
            harness.Settle();
            EXPECT_TRUE(database.HasPendingWrites());
        }
        // The next start: a new store on the same file.
        harness.Store =
            std::make_unique<platform::SqliteStore>(harness.Folder.Path(), StoreHarness::FILE_NAME);
        // This database gets no fault plan. Its first request is a read, so seeing 7 and 120 shows
        // that the kept writes went ahead of it.
        SqliteCloudDatabase database(*harness.Store, harness.Completions);
        DatabaseResult result;
        database.GetValue("users/u1", [&](const DatabaseResult& r) { result = r; });
        harness.Settle();
        ASSERT_TRUE(result.RawJson);
        EXPECT_EQ(Json::parse(*result.RawJson), (Json{{"CurrLevel", 7}, {"Gold", 120}}));
        EXPECT_FALSE(database.HasPendingWrites());
    }
}

TEST_F(KeptWritesTest, AKeptWriteLandsOnceWhenTwoGamesShareTheFile)
{
    FaultPlan faults;
    faults.Inject(RequestKind::WRITE, Fault::FAIL);
    SqliteCloudDatabase failing(*Harness.Store, Harness.Completions, faults);
    failing.SetValue("users/u1/Gold", 5);
    Harness.Settle();
    SqliteCloudDatabase first(*Harness.Store, Harness.Completions); // has the kept write in its queue

    // A second game on the same data folder lands the kept write, then a newer one.
    platform::SqliteStore otherStore(Harness.Folder.Path(), StoreHarness::FILE_NAME);
    platform::CompletionQueue otherCompletions;
    SqliteCloudDatabase second(otherStore, otherCompletions);
    // Nothing drains otherCompletions, so the answer is not looked at; only the work done on the
    // file counts.
    second.GetValue("users/u1", [](const DatabaseResult&) {});
    second.SetValue("users/u1/Gold", 10);
    // The second game must be done before first reads. Otherwise 10 might not be in the file yet,
    // and the check for the old 5 would prove nothing.
    otherStore.Flush();

    EXPECT_EQ(ReadJson(first, "users/u1/Gold"), 10); // the old write is not landed again over it
    EXPECT_FALSE(first.HasPendingWrites());
}

TEST_F(KeptWritesTest, AWriteThatCanNeverBeStoredIsRefusedAndNotKept)
{
    SqliteCloudDatabase database(*Harness.Store, Harness.Completions);
    // A slash separates the segments of a path, so no later attempt could store this key, and a
    // kept copy would stay pending for good.
    database.SetValue("users/u1", Json{{"bad/key", 1}});
    Harness.Settle();
    EXPECT_FALSE(database.HasPendingWrites());
    EXPECT_EQ(ReadJson(database, "users/u1"), Json());
}

} // namespace
