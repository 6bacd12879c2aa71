#include "platform/CompletionQueue.h"
#include "platform/SerialWorker.h"
#include "platform/SqliteStore.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace
{
using platform::CompletionQueue;
using platform::SqliteStore;

// The page's store runs each job as it is posted: a job that posts more jobs finishes
// first, then they run in their posting order, and every result still waits for the
// completion queue's drain, as it does behind the desktop's worker.
TEST(InlineStore, RunsJobsInPostingOrderAndHandsResultsBackAtTheDrain)
{
    platform::test::TempFolder folder;
    CompletionQueue completions;
    SqliteStore store(folder.Path(), "cloud.sqlite3");
    ASSERT_TRUE(store.IsOpen());
    std::vector<std::string> ran;
    std::vector<std::string> delivered;
    store.Post([&](sqlite3* db) {
        ASSERT_NE(db, nullptr);
        ran.push_back("outer begins");
        store.Post([&](sqlite3*) { ran.push_back("first inner"); });
        store.Post([&](sqlite3*) { ran.push_back("second inner"); });
        ran.push_back("outer ends");
        completions.Post([&] { delivered.push_back("outer"); });
    });
    store.Post([&](sqlite3*) { ran.push_back("next"); });
    EXPECT_EQ(
        ran, (std::vector<std::string>{"outer begins", "outer ends", "first inner", "second inner", "next"}));
    EXPECT_TRUE(delivered.empty());
    completions.DrainCompletions();
    EXPECT_EQ(delivered, std::vector<std::string>{"outer"});
}

TEST(InlineStore, AWriteIsInTheFileOnceItsJobIsPosted)
{
    platform::test::TempFolder folder;
    SqliteStore store(folder.Path(), "cloud.sqlite3");
    store.Post([](sqlite3* db) {
        sqlite3_exec(db, "CREATE TABLE kept (value INTEGER)", nullptr, nullptr, nullptr);
    });
    store.Post(
        [](sqlite3* db) { sqlite3_exec(db, "INSERT INTO kept VALUES (7)", nullptr, nullptr, nullptr); });
    // A second connection, as the page's storage reads the file: no flush, no wait.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(store.FilePath().c_str(), &reader), SQLITE_OK);
    int value = 0;
    sqlite3_exec(
        reader, "SELECT value FROM kept",
        [](void* out, int, char** columns, char**) {
            *static_cast<int*>(out) = std::stoi(columns[0]);
            return 0;
        },
        &value, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(value, 7);
}

// The hosted store's client on the page: its network job asks the store for the queue's
// head and waits for it, all on the one thread; the answer is there when the call returns.
TEST(InlineStore, ANetworkJobThatWaitsOnTheStoreHasItsAnswerAtOnce)
{
    platform::test::TempFolder folder;
    SqliteStore store(folder.Path(), "cloud.sqlite3");
    platform::SerialWorker network;
    std::vector<std::string> ran;
    store.Post([&](sqlite3*) { ran.push_back("write kept"); });
    network.Post([&] {
        store.PostAndWait([&](sqlite3*) { ran.push_back("head taken"); });
        ran.push_back("sent");
        store.Post([&](sqlite3*) { ran.push_back("forgotten"); });
    });
    network.Post([&] { ran.push_back("next send"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"write kept", "head taken", "sent", "forgotten", "next send"}));
}

} // namespace
