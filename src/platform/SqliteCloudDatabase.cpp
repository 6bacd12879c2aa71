#include "platform/SqliteCloudDatabase.h"

#include "engine/core/Log.h"
#include "engine/records/JsonNesting.h"
#include "platform/CompletionQueue.h"
#include "platform/DatabasePath.h"
#include "platform/SqlStatement.h"
#include "platform/SqlTransaction.h"
#include "platform/SqliteStore.h"
#include "platform/WriteQueue.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <utility>

namespace platform
{
namespace
{
using Json = nlohmann::json;

constexpr std::size_t M_DAMAGED_NAMED = 3; // damaged rows a log line names

struct Leaf
{
    std::string Path;
    std::string Value; // compact JSON of a scalar or an array
};

// Objects become their children's paths; null and empty objects hold nothing; anything
// else is one leaf. Every object key must be a valid path segment.
bool _flatten(const Json& value, const std::string& path, std::size_t depth, std::vector<Leaf>& leaves,
              std::string& error)
{
    if (value.is_null())
        return true;
    if (!value.is_object())
    {
        std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (depth + engine::JsonNesting::Depth(text) > engine::JsonNesting::MAX_DEPTH)
        {
            error = "value at \"" + path + "\" " + engine::JsonNesting::TooDeepReason() + " with its path";
            return false;
        }
        leaves.push_back({path, std::move(text)});
        return true;
    }
    for (const auto& [key, child] : value.items())
    {
        if (std::string fault = DatabasePath::CheckSegment(key); !fault.empty())
        {
            error = "key under \"" + path + "\": " + fault;
            return false;
        }
        if (depth + 1 > DatabasePath::MAX_DEPTH)
        {
            error = "value under \"" + path + "\" nests deeper than " +
                    std::to_string(DatabasePath::MAX_DEPTH) + " segments";
            return false;
        }
        if (!_flatten(child, path + "/" + key, depth + 1, leaves, error))
            return false;
    }
    return true;
}

std::size_t _depth(std::string_view path)
{
    std::size_t depth = 1;
    for (char c : path)
        depth += c == '/';
    return depth;
}

// A row no write of the game can make: more path segments than a path may have, or a
// value nested so deep that the subtree holding it would be refused by every reader.
// Only a file damaged outside the game holds one; rebuilding the tree with it would
// recurse once per level when the tree is written out.
bool _isTooDeep(std::string_view rowPath, std::string_view value)
{
    const std::size_t segments = _depth(rowPath);
    return segments > DatabasePath::MAX_DEPTH ||
           segments + engine::JsonNesting::Depth(value) > engine::JsonNesting::MAX_DEPTH;
}

// Every key of a subtree sorts between "<path>/" and "<path>0" ('0' follows '/'), and no
// other path does, since segments never hold '/' or characters between '/' and '0'.
std::string _subtreeEnd(const std::string& path) { return path + "0"; }

// Replaces the subtree at path inside the caller's open transaction.
bool _replaceSubtree(sqlite3* db, const std::string& path, const Json& value, std::string& error)
{
    std::vector<Leaf> leaves;
    if (!_flatten(value, path, _depth(path), leaves, error))
        return false;

    SqlStatement removeSubtree(db, "DELETE FROM nodes WHERE path = ?1 OR (path >= ?2 AND path < ?3)");
    removeSubtree.Bind(1, path).Bind(2, path + "/").Bind(3, _subtreeEnd(path));
    if (!removeSubtree.Run())
    {
        error = removeSubtree.Error();
        return false;
    }
    // A leaf on the way down would shadow the new subtree: writing "a/b" over a number
    // at "a" turns "a" into an object.
    SqlStatement removeAncestor(db, "DELETE FROM nodes WHERE path = ?1");
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        removeAncestor.Reset();
        removeAncestor.Bind(1, std::string_view(path).substr(0, slash));
        if (!removeAncestor.Run())
        {
            error = removeAncestor.Error();
            return false;
        }
    }
    SqlStatement insert(db, "INSERT INTO nodes(path, value) VALUES(?1, ?2)");
    for (const Leaf& leaf : leaves)
    {
        insert.Reset();
        insert.Bind(1, leaf.Path).Bind(2, leaf.Value);
        if (!insert.Run())
        {
            error = insert.Error();
            return false;
        }
    }
    return true;
}

DatabaseResult _readSubtree(sqlite3* db, const std::string& path)
{
    // In path order, so that a node comes before the rows under it.
    SqlStatement select(db, "SELECT path, value FROM nodes WHERE path = ?1 OR (path >= ?2 AND path < ?3) "
                            "ORDER BY path");
    select.Bind(1, path).Bind(2, path + "/").Bind(3, _subtreeEnd(path));
    Json tree;
    std::size_t skipped = 0;
    std::vector<std::string> damaged; // rows the file holds but no tree can: dropped, the rest is read
    while (select.Step())
    {
        const std::string rowPath = select.Text(0);
        const std::string text = select.Text(1);
        if (_isTooDeep(rowPath, text))
        {
            ++skipped;
            continue;
        }
        // Only a file damaged outside the game holds a value that is no JSON (a lone
        // surrogate in a text) or a row under another row's leaf.
        Json value = Json::parse(text, nullptr, false);
        if (value.is_discarded())
        {
            damaged.push_back(rowPath + " (not JSON)");
            continue;
        }
        if (rowPath == path)
        {
            tree = std::move(value);
            continue;
        }
        Json* node = &tree;
        std::size_t start = path.size() + 1;
        for (std::size_t slash = rowPath.find('/', start); node && slash != std::string::npos;
             start = slash + 1, slash = rowPath.find('/', start))
            node = node->is_null() || node->is_object() ? &(*node)[rowPath.substr(start, slash - start)]
                                                        : nullptr;
        if (!node || !(node->is_null() || node->is_object()))
        {
            damaged.push_back(rowPath + " (under a leaf)");
            continue;
        }
        (*node)[rowPath.substr(start)] = std::move(value);
    }
    if (!damaged.empty())
    {
        std::string named;
        for (std::size_t i = 0; i < damaged.size() && i < M_DAMAGED_NAMED; ++i)
            named += (i ? ", " : "") + damaged[i].substr(0, DatabasePath::MAX_SEGMENT_LENGTH / 4);
        engine::Log::Error("[SqliteCloudDatabase.GetValue] Dropped " + std::to_string(damaged.size()) +
                           " damaged node(s) under \"" + path + "\": " + named +
                           (damaged.size() > M_DAMAGED_NAMED ? ", ..." : "") + "; the rest is read");
    }
    if (select.Failed())
        return {RequestStatus::FAILURE, std::nullopt, select.Error()};
    if (skipped > 0)
        engine::Log::Error("[SqliteCloudDatabase.GetValue] Skipped " + std::to_string(skipped) +
                           " damaged node(s) under \"" + path + "\" nested deeper than " +
                           std::to_string(DatabasePath::MAX_DEPTH) + " segments or " +
                           std::to_string(engine::JsonNesting::MAX_DEPTH) + " levels; the rest is read");
    if (tree.is_null())
        return {RequestStatus::SUCCESS, std::nullopt, {}};
    return {RequestStatus::SUCCESS, tree.dump(-1, ' ', false, Json::error_handler_t::replace), {}};
}

// Writes value at path in one transaction that also forgets the queue's entry, if it
// came from the queue; empty when it landed, else what went wrong.
std::string _land(sqlite3* db, Fault injected, const std::string& path, const Json& value, WriteQueue* queue,
                  const WriteQueue::Entry* entry)
{
    if (injected != Fault::NONE)
        return injected == Fault::FAIL ? INJECTED_FAILURE : "cancelled";
    SqlTransaction transaction(db);
    std::string error;
    if (!transaction.Begun())
        return transaction.Error();
    if (queue && !queue->StillWaiting(db, *entry))
        return {}; // landed by another connection on the file
    if (!_replaceSubtree(db, path, value, error) || (queue && !queue->Forget(db, *entry, error)))
        return error;
    if (!transaction.Commit())
        return transaction.Error();
    return {};
}

// Tries the kept writes again, oldest first, stopping at the first that still fails.
void _landWaitingWrites(sqlite3* db, WriteQueue& queue, Fault injected)
{
    if (queue.Empty())
        return;
    const std::size_t landed =
        queue.Drain(db, [&queue, injected](sqlite3* db, const WriteQueue::Entry& entry) {
            Json value = Json::parse(entry.Value, nullptr, false);
            if (value.is_discarded())
            {
                // Only a file damaged outside the game holds such a row.
                std::string ignored;
                queue.Forget(db, entry, ignored);
                engine::Log::Error("[SqliteCloudDatabase] A kept write at \"" + entry.Path +
                                   "\" is not JSON; dropped");
                return WriteQueue::Outcome::REFUSED;
            }
            return _land(db, injected, entry.Path, value, &queue, &entry).empty()
                       ? WriteQueue::Outcome::LANDED
                       : WriteQueue::Outcome::RETRY_LATER;
        });
    if (landed > 0)
        engine::Log::Info("[SqliteCloudDatabase] " + std::to_string(landed) + " kept writes landed" +
                          (queue.Empty() ? "" : "; " + std::to_string(queue.PendingCount()) + " still wait"));
}
} // namespace

SqliteCloudDatabase::SqliteCloudDatabase(SqliteStore& store, CompletionQueue& completions,
                                         const FaultPlan& faults)
    : m_store(store), m_completions(completions), m_faults(faults),
      m_queue(std::make_shared<WriteQueue>("pending_writes", store.FilePath() + ".reserve"))
{
    m_store.Post([queue = m_queue](sqlite3* db) {
        SqlStatement create(db, "CREATE TABLE IF NOT EXISTS nodes("
                                "path TEXT PRIMARY KEY NOT NULL, "
                                "value TEXT NOT NULL CHECK(json_valid(value))) WITHOUT ROWID");
        if (!create.Run())
            engine::Log::Error("[SqliteCloudDatabase] Cannot create the node table: " + create.Error());
        // Writes that an earlier run could not land are tried at the first request, after
        // the first run's seeding has seen the tree as it is.
        queue->Open(db);
    });
}

SqliteCloudDatabase::~SqliteCloudDatabase()
{
    m_store.Post([queue = m_queue, injected = m_faults.For(RequestKind::WRITE)](sqlite3* db) {
        _landWaitingWrites(db, *queue, injected);
    });
}

void SqliteCloudDatabase::Update(float realSeconds)
{
    if (!m_retries.Due(realSeconds, HasPendingWrites()))
        return;
    m_store.Post([queue = m_queue, token = m_retries.Token(),
                  injected = m_faults.For(RequestKind::WRITE)](sqlite3* db) {
        token->store(false);
        _landWaitingWrites(db, *queue, injected);
    });
}

bool SqliteCloudDatabase::HasPendingWrites() const
{
    return m_queue->PendingCount() > 0;
}

bool SqliteCloudDatabase::ReplaceSubtree(sqlite3* db, const std::string& path, const nlohmann::json& value,
                                         std::string& error)
{
    return _replaceSubtree(db, path, value, error);
}

DatabaseResult SqliteCloudDatabase::ReadSubtree(sqlite3* db, const std::string& path)
{
    return _readSubtree(db, path);
}

std::string SqliteCloudDatabase::CheckValue(const std::string& path, const nlohmann::json& value)
{
    std::vector<Leaf> leaves;
    std::string error;
    _flatten(value, path, _depth(path), leaves, error);
    return error;
}

void SqliteCloudDatabase::GetValue(const std::string& path, ValueCallback callback)
{
    CompletionQueue& completions = m_completions;
    if (std::string fault = DatabasePath::Check(path); !fault.empty())
    {
        completions.Post([callback = std::move(callback), fault = std::move(fault)] {
            callback({RequestStatus::FAILURE, std::nullopt, "invalid " + fault});
        });
        return;
    }
    const Fault injected = m_faults.For(RequestKind::READ);
    m_store.Post([&completions, path, injected, queue = m_queue,
                  writeFault = m_faults.For(RequestKind::WRITE),
                  callback = std::move(callback)](sqlite3* db) mutable {
        _landWaitingWrites(db, *queue, writeFault); // a read sees every write issued before it that can land
        DatabaseResult result;
        if (injected == Fault::FAIL)
            result = {RequestStatus::FAILURE, std::nullopt, INJECTED_FAILURE};
        else if (injected == Fault::CANCEL)
            result = {RequestStatus::CANCELLED, std::nullopt, {}};
        else
            result = _readSubtree(db, path);
        completions.Post([callback = std::move(callback), result = std::move(result)] { callback(result); });
    });
}

void SqliteCloudDatabase::SetValue(const std::string& path, const nlohmann::json& value)
{
    _write("SetValue", path, value);
}

void SqliteCloudDatabase::SetRawJson(const std::string& path, std::string json)
{
    if (engine::JsonNesting::TooDeep(json))
    {
        engine::Log::Error("[SqliteCloudDatabase.SetRawJson] Not written: the value for \"" + path + "\" " +
                           engine::JsonNesting::TooDeepReason());
        return;
    }
    Json value = Json::parse(json, nullptr, false);
    if (value.is_discarded())
    {
        engine::Log::Error("[SqliteCloudDatabase.SetRawJson] Not written: the value for \"" + path +
                           "\" is not valid JSON");
        return;
    }
    _write("SetRawJson", path, std::move(value));
}

void SqliteCloudDatabase::SeedIfEmpty(const std::vector<SeedNode>& nodes)
{
    std::vector<std::pair<std::string, Json>> seeds;
    for (const SeedNode& node : nodes)
    {
        if (std::string fault = DatabasePath::Check(node.Path); !fault.empty())
        {
            engine::Log::Error("[SqliteCloudDatabase.SeedIfEmpty] Not seeded: invalid " + fault);
            return;
        }
        Json value = Json::parse(node.Json, nullptr, false);
        if (value.is_discarded())
        {
            engine::Log::Error("[SqliteCloudDatabase.SeedIfEmpty] Not seeded: the value for \"" + node.Path +
                               "\" is not valid JSON");
            return;
        }
        seeds.emplace_back(node.Path, std::move(value));
    }
    m_store.Post([seeds = std::move(seeds)](sqlite3* db) {
        SqlTransaction transaction(db);
        SqlStatement any(db, "SELECT EXISTS(SELECT 1 FROM nodes)");
        if (!transaction.Begun() || !any.Step())
        {
            engine::Log::Error("[SqliteCloudDatabase.SeedIfEmpty] Not seeded: " +
                               (transaction.Begun() ? any.Error() : transaction.Error()));
            return;
        }
        const bool holdsNodes = any.Int64(0) != 0;
        any.Reset(); // no statement left running when the transaction commits
        if (holdsNodes)
            return;
        std::string error;
        for (const auto& [path, value] : seeds)
            if (!_replaceSubtree(db, path, value, error))
            {
                engine::Log::Error("[SqliteCloudDatabase.SeedIfEmpty] Not seeded at \"" + path +
                                   "\": " + error);
                return;
            }
        if (!transaction.Commit())
        {
            engine::Log::Error("[SqliteCloudDatabase.SeedIfEmpty] Not seeded: " + transaction.Error());
            return;
        }
        engine::Log::Info("[SqliteCloudDatabase.SeedIfEmpty] Seeded an empty database with " +
                          std::to_string(seeds.size()) + " nodes");
    });
}

void SqliteCloudDatabase::_write(const char* operation, const std::string& path, nlohmann::json value)
{
    const std::string prefix = std::string("[SqliteCloudDatabase.") + operation + "] ";
    if (std::string fault = DatabasePath::Check(path); !fault.empty())
    {
        engine::Log::Error(prefix + "Not written: invalid " + fault);
        return;
    }
    const Fault injected = m_faults.For(RequestKind::WRITE);
    m_store.Post([prefix, path, injected, queue = m_queue, value = std::move(value)](sqlite3* db) {
        // A value that can never be stored (a bad key, too deep) is refused, not kept.
        std::vector<Leaf> leaves;
        std::string error;
        if (!_flatten(value, path, _depth(path), leaves, error))
        {
            engine::Log::Error(prefix + "Not written at \"" + path + "\": " + error);
            return;
        }
        _landWaitingWrites(db, *queue, injected);
        if (!queue->Empty())
            error = "it waits behind " + std::to_string(queue->PendingCount()) + " earlier writes";
        else if ((error = _land(db, injected, path, value, nullptr, nullptr)).empty())
            return;
        engine::Log::Error(prefix + "Not written yet at \"" + path + "\": " + error + "; kept to retry");
        queue->Push(db, path, value.dump(-1, ' ', false, Json::error_handler_t::replace));
    });
}

} // namespace platform
