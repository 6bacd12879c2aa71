// The embedded cloud database: the JSON tree kept in the store's SQLite file, one row
// per leaf value keyed by its full path, so that a read gathers a subtree with one range
// scan and a write replaces a subtree in one transaction. Works with no network.
#pragma once

#include "platform/CloudDatabase.h"
#include "platform/FaultPlan.h"

#include <string>
#include <vector>

namespace platform
{

class CompletionQueue;
class SqliteStore;

class SqliteCloudDatabase final : public CloudDatabase
{
public:
    // Serves the tree from store's file (creating its table when missing) and hands
    // read results to completions. Both must outlive every request issued here.
    SqliteCloudDatabase(SqliteStore& store, CompletionQueue& completions, const FaultPlan& faults = {});

    void GetValue(const std::string& path, ValueCallback callback) override;
    void SetValue(const std::string& path, const nlohmann::json& value) override;
    void SetRawJson(const std::string& path, std::string json) override;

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

private:
    void _write(const char* operation, const std::string& path, nlohmann::json value);

    SqliteStore& m_store;
    CompletionQueue& m_completions;
    FaultPlan m_faults;
};

} // namespace platform
