// The write queue's numbers on a real SQLite file that two games share (one connection
// each, as two game instances on one data folder have): a number is never handed out
// twice nor skipped, and a write's number is held in the file before anyone may send it.
#include "platform/WriteQueue.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace
{

using platform::WriteQueue;

// One game's connection on the shared file and its queue.
struct Game
{
    explicit Game(const std::string& file) : Queue("cloud_writes", file + ".reserve")
    {
        EXPECT_EQ(sqlite3_open(file.c_str(), &Db), SQLITE_OK);
        sqlite3_exec(Db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        Queue.Open(Db);
    }
    ~Game() { sqlite3_close(Db); }

    std::int64_t Newest() const { return Queue.Entries().back().Seq; }
    // Lands every write, as a service answering at once would, and gives their numbers.
    std::vector<std::int64_t> LandAll()
    {
        std::vector<std::int64_t> sent;
        Queue.Drain(Db, [&](sqlite3* db, const WriteQueue::Entry& entry) {
            if (!Queue.SecureHeadSeq(db))
                return WriteQueue::Outcome::RETRY_LATER;
            sent.push_back(entry.Seq);
            std::string error;
            EXPECT_TRUE(Queue.Forget(db, entry, error)) << error;
            return WriteQueue::Outcome::LANDED;
        });
        return sent;
    }

    sqlite3* Db = nullptr;
    WriteQueue Queue;
};

std::string LastSeqIn(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM cloud_writes_state WHERE name = 'last_seq'", -1, &statement,
                       nullptr);
    std::string value = sqlite3_step(statement) == SQLITE_ROW
                            ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                            : "(none)";
    sqlite3_finalize(statement);
    return value;
}

class WriteQueueTest : public ::testing::Test
{
protected:
    platform::test::TempFolder m_folder;
    const std::string m_file = m_folder.Path() + "/cloud.sqlite3";
};

TEST_F(WriteQueueTest, TwoGamesOnOneFileTakeTheNextNumberEachWhateverTheOtherDid)
{
    Game first(m_file), second(m_file);
    ASSERT_EQ(first.Queue.ClientId(), second.Queue.ClientId()) << "one client id per file";

    // Each push meets a file whose last number is exactly the one this game would hand
    // out next: it must take the one after, neither the same nor one further.
    ASSERT_TRUE(first.Queue.Push(first.Db, "users/a/Gold", "1"));
    ASSERT_TRUE(second.Queue.Push(second.Db, "users/a/Gold", "2"));
    ASSERT_TRUE(first.Queue.Push(first.Db, "users/a/Gold", "3"));
    EXPECT_EQ(first.Queue.Entries().front().Seq, 1);
    EXPECT_EQ(second.Newest(), 2);
    EXPECT_EQ(first.Newest(), 3);

    // Once the writes have landed no row is left: the file's last number alone must
    // keep them from being handed out again, also to a game started afterwards.
    EXPECT_EQ(first.LandAll(), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(second.LandAll(), (std::vector<std::int64_t>{2}));
    ASSERT_TRUE(second.Queue.Push(second.Db, "users/a/Gold", "4"));
    EXPECT_EQ(second.Newest(), 4);
    Game third(m_file);
    ASSERT_TRUE(third.Queue.Push(third.Db, "users/a/Gold", "5"));
    EXPECT_EQ(third.Newest(), 5);
}

TEST_F(WriteQueueTest, AWriteHeldInMemoryIsSentOnlyOnceItsNumberIsInTheFile)
{
    Game first(m_file), second(m_file);
    ASSERT_TRUE(first.Queue.Push(first.Db, "users/a/Gold", "1"));
    ASSERT_EQ(first.LandAll(), (std::vector<std::int64_t>{1}));

    // The other game holds the file: this write gets a number but cannot be saved.
    ASSERT_EQ(sqlite3_exec(second.Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(first.Queue.Push(first.Db, "users/a/Gold", "2"));
    ASSERT_EQ(first.Queue.Entries().size(), 1u);
    const std::int64_t handedOut = first.Newest();
    EXPECT_EQ(first.LandAll(), std::vector<std::int64_t>{}) << "sent before its number was saved";
    ASSERT_EQ(sqlite3_exec(second.Db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    // Meanwhile the other game numbers writes of its own, the same number among them,
    // and lands them.
    ASSERT_TRUE(second.Queue.Push(second.Db, "users/a/Gold", "3"));
    ASSERT_TRUE(second.Queue.Push(second.Db, "users/a/Gold", "4"));
    const std::vector<std::int64_t> sentBySecond = second.LandAll();
    ASSERT_EQ(sentBySecond, (std::vector<std::int64_t>{handedOut, handedOut + 1}));

    // The held write goes out with a number no other write of the file has had, and the
    // file's last number never goes back.
    const std::vector<std::int64_t> sentByFirst = first.LandAll();
    ASSERT_EQ(sentByFirst.size(), 1u);
    EXPECT_GT(sentByFirst[0], sentBySecond.back());
    EXPECT_EQ(LastSeqIn(first.Db), std::to_string(sentByFirst[0]));
    ASSERT_TRUE(second.Queue.Push(second.Db, "users/a/Gold", "5"));
    EXPECT_EQ(second.Newest(), sentByFirst[0] + 1);
}

} // namespace
