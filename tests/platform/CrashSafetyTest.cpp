// A game killed while the store is writing (the phone's process reaped, the desktop
// window killed) must find the store whole on its next start: every subtree exactly as
// one of the writes left it, never a mix of two.
#include "engine/core/Log.h"
#include "platform/CompletionQueue.h"
#include "platform/SqliteCloudDatabase.h"
#include "platform/SqliteStore.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <csignal>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Json = nlohmann::json;

constexpr const char* M_FILE = "cloud.sqlite3";
constexpr int M_LEAVES = 200; // enough rows per write that a kill often lands inside one

// One version of a player's subtree: every leaf carries the version number.
Json _version(long version)
{
    Json record;
    for (int i = 0; i < M_LEAVES; ++i)
        record["Slot" + std::to_string(i)] = {{"Gold", version}, {"Name", std::to_string(version)}};
    return record;
}

// The version the subtree holds, or nothing when it is not exactly one written version.
std::optional<long> _versionOf(const Json& subtree)
{
    if (!subtree.is_object() || subtree.empty())
        return std::nullopt;
    const long version = subtree.at("Slot0").at("Gold").get<long>();
    return subtree == _version(version) ? std::optional<long>(version) : std::nullopt;
}

// The child: writes two subtrees, version after version, reporting each version on the
// pipe once it is committed, until it is killed.
[[noreturn]] void _writeForever(const std::string& folder, long firstVersion, int reportFd)
{
    platform::SqliteStore store(folder, M_FILE);
    platform::CompletionQueue completions;
    platform::SqliteCloudDatabase database(store, completions);
    for (long version = firstVersion;; ++version)
    {
        database.SetValue("users/a", _version(version));
        database.SetValue("users/b", _version(version));
        store.Flush();
        if (write(reportFd, &version, sizeof(version)) != sizeof(version))
            _exit(1); // the test is gone
    }
}

Json _read(const std::string& folder, const std::string& path)
{
    platform::SqliteStore store(folder, M_FILE);
    platform::CompletionQueue completions;
    platform::SqliteCloudDatabase database(store, completions);
    Json value;
    database.GetValue(path, [&](const platform::DatabaseResult& r) {
        EXPECT_EQ(r.Status, platform::RequestStatus::SUCCESS) << r.Error;
        if (r.RawJson)
            value = Json::parse(*r.RawJson);
    });
    store.Flush();
    completions.DrainCompletions();
    return value;
}

std::string _integrity(const std::string& folder)
{
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/" + M_FILE).c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string result = "cannot run the check";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

TEST(CrashSafety, KilledMidWriteLeavesEverySubtreeAsOneWrittenVersion)
{
    engine::Log::SetEcho(false);
    platform::test::TempFolder folder;
    long lastReported = 0;
    for (int round = 1; round <= 5; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(pipeFds[0]);
            _writeForever(folder.Path(), round * 1'000'000L, pipeFds[1]);
        }
        close(pipeFds[1]);
        // Let it commit a few versions, then kill it at a moment that varies per round.
        long reported = 0;
        for (int i = 0; i < 3 + round * 2; ++i)
            ASSERT_EQ(read(pipeFds[0], &reported, sizeof(reported)), static_cast<ssize_t>(sizeof(reported)));
        usleep(static_cast<useconds_t>(round * 700));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        while (read(pipeFds[0], &reported, sizeof(reported)) == static_cast<ssize_t>(sizeof(reported)))
        {}
        close(pipeFds[0]);

        ASSERT_EQ(_integrity(folder.Path()), "ok");
        const std::optional<long> a = _versionOf(_read(folder.Path(), "users/a"));
        const std::optional<long> b = _versionOf(_read(folder.Path(), "users/b"));
        ASSERT_TRUE(a.has_value());
        ASSERT_TRUE(b.has_value());
        // Committed and reported writes survive; "a" is written first, so it leads by at
        // most one version.
        EXPECT_GE(*b, reported);
        EXPECT_TRUE(*a == *b || *a == *b + 1) << *a << " / " << *b;
        EXPECT_GT(*b, lastReported);
        lastReported = reported;
    }
    engine::Log::SetEcho(true);
}

} // namespace
