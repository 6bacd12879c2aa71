// The embedded cloud database: the JSON tree kept in the store's SQLite file, one row
// per leaf value keyed by its full path, so that a read gathers a subtree with one range
// scan and a write replaces a subtree in one transaction. Works with no network. A write
// that fails (a full disk, a locked file) is kept in the write queue and tried again,
// in issue order, before the next write and read, every few seconds (Update), at the
// end of the run and at the next start: nothing is dropped.
#pragma once

#include "platform/CloudDatabase.h"
#include "platform/FaultPlan.h"
#include "platform/RetryClock.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace platform
{

class CompletionQueue;
class SqliteStore;
class WriteQueue;

class SqliteCloudDatabase final : public CloudDatabase
{
public:
    // Serves the tree from store's file (creating its table when missing) and hands
    // read results to completions. Both must outlive every request issued here.
    SqliteCloudDatabase(SqliteStore& store, CompletionQueue& completions, const FaultPlan& faults = {});
    // Tries the kept writes a last time (at the store's worker, before it stops).
    ~SqliteCloudDatabase() override;

    void GetValue(const std::string& path, ValueCallback callback) override;
    void SetValue(const std::string& path, const nlohmann::json& value) override;
    void SetRawJson(const std::string& path, std::string json) override;
    bool HasPendingWrites() const override;
    void Update(float realSeconds) override;

    // One node written on first run: a path and its value as JSON text.
    struct SeedNode
    {
        std::string Path;
        std::string Json;
    };
    // First run: when the tree holds no node at all, writes every seed node in a single
    // transaction (the default difficulty records at "Difficulties" and
    // "Difficulties_test"). A store that holds anything is left as it is; an invalid
    // path or JSON text is logged and nothing is seeded.
    void SeedIfEmpty(const std::vector<SeedNode>& nodes);

    // The tree's rows on the store's worker, for a backend that keeps its own copy of the
    // tree in this table: replace a subtree inside the caller's transaction, read one.
    static bool ReplaceSubtree(sqlite3* db, const std::string& path, const nlohmann::json& value,
                               std::string& error);
    static DatabaseResult ReadSubtree(sqlite3* db, const std::string& path);
    // Empty when value can be stored at path (every key a valid segment, not too deep),
    // else what is wrong with it.
    static std::string CheckValue(const std::string& path, const nlohmann::json& value);

private:
    void _write(const char* operation, const std::string& path, nlohmann::json value);

    SqliteStore& m_store;
    CompletionQueue& m_completions;
    FaultPlan m_faults;
    std::shared_ptr<WriteQueue> m_queue; // worker thread only, but for its count
    RetryClock m_retries;                // main thread
};

} // namespace platform
