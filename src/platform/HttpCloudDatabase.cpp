#include "platform/HttpCloudDatabase.h"

#include "engine/core/Log.h"
#include "platform/CloudSession.h"
#include "platform/CompletionQueue.h"
#include "platform/DatabasePath.h"
#include "platform/RewardClaim.h"
#include "platform/RunSubmission.h"
#include "platform/SerialWorker.h"
#include "platform/SqlTransaction.h"
#include "platform/SqliteStore.h"
#include "platform/WriteQueue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

namespace platform
{
namespace
{
using Json = nlohmann::json;

// The hosted store keeps a leaf under a path of at most this many characters, the keys of
// a written value included; a longer one is refused here, before it is queued, instead of
// by the service after (which would drop it).
constexpr std::size_t SERVICE_MAX_PATH_LENGTH = 2048;

std::size_t _longestLeafPath(const std::string& path, const Json& value)
{
    std::size_t longest = path.size();
    if (value.is_object())
        for (const auto& [key, child] : value.items())
            longest = std::max(longest, _longestLeafPath(path + "/" + key, child));
    return longest;
}

std::string _checkLength(const std::string& path, const Json& value)
{
    if (_longestLeafPath(path, value) > SERVICE_MAX_PATH_LENGTH)
        return "path under " + path.substr(0, 80) + ": longer than the " +
               std::to_string(SERVICE_MAX_PATH_LENGTH) + " characters the hosted store keeps";
    return {};
}

std::string _nodeTarget(const std::string& path)
{
    return "/v1/nodes/" + path;
}

// Null and {} both stand for an absent node. Other empty values, such as [] or "", count as data.
bool _isEmptyNode(const Json& value)
{
    return value.is_null() || (value.is_object() && value.empty());
}

// Keeps value as the copy's subtree at path; a copy that cannot be written is logged and
// only makes an offline read older.
void _keepCopy(sqlite3* db, const std::string& path, const Json& value)
{
    // The error text has two sources: ReplaceSubtree fills it when the replacement fails, while a
    // failed Commit leaves it empty and the transaction's own text is taken.
    SqlTransaction transaction(db);
    std::string error;
    if (!transaction.Begun())
        error = transaction.Error();
    else if (SqliteCloudDatabase::ReplaceSubtree(db, path, value, error) && transaction.Commit())
        return;
    else if (error.empty())
        error = transaction.Error();
    engine::Log::Error("[HttpCloudDatabase] The local copy of \"" + path + "\" was not updated: " + error);
}

// The node at path once the waiting writes have landed on value, the service's node at
// path: each write replaces its subtree (null or {} removes it) in issue order.
void _overlayWaitingWrites(Json& value, const std::string& path, const WriteQueue& queue)
{
    for (const WriteQueue::Entry& entry : queue.Entries())
    {
        // The added slash keeps the match on whole keys: a write at "users/1" concerns
        // "users/1/name" but not "users/10".
        const bool above = entry.Path == path || path.rfind(entry.Path + "/", 0) == 0;
        const bool below = entry.Path.rfind(path + "/", 0) == 0;
        if (!above && !below)
            continue;
        Json written = Json::parse(entry.Value, nullptr, false);
        if (written.is_discarded())
            continue;
        if (above)
        {
            // The write holds the whole node at path, or nothing of it.
            Json* node = &written;
            // Walks down from the write's path to the one being read. For path "a/b/c" and a write
            // of {"b":{"c":5}} at "a", start goes 2, 4, 6 and the keys are "b" and "c", giving 5.
            // With equal paths start is already past the end, so the whole written value is taken.
            std::size_t start = entry.Path.size() + 1;
            while (node && start <= path.size())
            {
                const std::size_t slash = std::min(path.find('/', start), path.size());
                const std::string key = path.substr(start, slash - start);
                node = node->is_object() && node->contains(key) ? &(*node)[key] : nullptr;
                start = slash + 1;
            }
            // A key missing from the write gives null even if the service returned a value,
            // because the write replaces everything beneath its own path.
            value = node ? std::move(*node) : Json();
            continue;
        }
        // Here the write lies inside the node being read. For path "a" and a write at "a/b/c", the
        // loop steps into "b", making it an object if it is something else, and leaves start at
        // "c", the key to set or erase. Siblings of "c" keep the service's values.
        Json* node = &value;
        std::size_t start = path.size() + 1;
        for (std::size_t slash = entry.Path.find('/', start); slash != std::string::npos;
             start = slash + 1, slash = entry.Path.find('/', start))
        {
            if (!node->is_object())
                *node = Json::object();
            node = &(*node)[entry.Path.substr(start, slash - start)];
        }
        if (!node->is_object())
            *node = Json::object();
        if (_isEmptyNode(written))
            node->erase(entry.Path.substr(start));
        else
            (*node)[entry.Path.substr(start)] = std::move(written);
    }
}

DatabaseResult _fromCopy(sqlite3* db, const std::string& path, const std::string& why)
{
    // SUCCESS without RawJson means that the copy holds nothing at path, which offline cannot be
    // told from a node not yet fetched. Other failures pass through with their own text.
    DatabaseResult result = SqliteCloudDatabase::ReadSubtree(db, path);
    if (result.Status == RequestStatus::SUCCESS && !result.RawJson)
        return {RequestStatus::FAILURE, std::nullopt,
                "offline (" + why + ") and no copy of \"" + path + "\" is kept"};
    if (result.Status == RequestStatus::SUCCESS)
        engine::Log::Info("[HttpCloudDatabase.GetValue] \"" + path + "\" read from the local copy: " + why);
    return result;
}

// Sends one queued node write to the service (clientId: the queue's); the caller forgets
// it unless it is to be sent again.
WriteQueue::Outcome _send(CloudSession& session, const std::string& clientId, const WriteQueue::Entry& entry)
{
    Json value = Json::parse(entry.Value, nullptr, false);
    if (value.is_discarded())
    {
        engine::Log::Error("[HttpCloudDatabase] A queued write at \"" + entry.Path +
                           "\" is not JSON; dropped");
        return WriteQueue::Outcome::REFUSED;
    }
    const Json body = {{"value", std::move(value)}, {"clientId", clientId}, {"seq", entry.Seq}};
    const HttpResponse response = session.Authorised(
        "PUT", _nodeTarget(entry.Path), body.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (response.IsUnreachable() || response.Status == 429 || response.Status == 401)
        return WriteQueue::Outcome::RETRY_LATER;
    if (response.Status == 403 &&
        Json::parse(response.Body, nullptr, false).value("reason", "") == "earned_only")
    {
        // The level, the gold, the kits and the ships follow the service's rules: the level
        // and the gold rise with the won level's run or the shop's reward, not this write.
        engine::Log::Info("[HttpCloudDatabase] \"" + entry.Path +
                          "\" follows the cloud service's own rules, not this write: " +
                          CloudSession::Describe(response));
        return WriteQueue::Outcome::REFUSED;
    }
    if (response.Status != 200)
    {
        // Refused for good (a bad path or body, another user's node, too large): kept, it
        // would hold every later write back forever.
        engine::Log::Error("[HttpCloudDatabase] The cloud service refused the write at \"" + entry.Path +
                           "\": " + CloudSession::Describe(response) + "; dropped");
        return WriteQueue::Outcome::REFUSED;
    }
    return WriteQueue::Outcome::LANDED;
}
} // namespace

// What the jobs on both workers share. The queue is read and changed on the store's
// worker only; the requests go from the network's worker, one at a time.
struct HttpCloudDatabase::Outbox
{
    Outbox(SqliteStore& store, std::shared_ptr<CloudSession> session, CompletionQueue& completions)
        : Store(store), Session(std::move(session)), Queue("cloud_writes", store.FilePath() + ".reserve"),
          Refusals(completions)
    {}

    // Sends the waiting writes, oldest first, until one must wait or none is left: each is
    // taken from the queue at the store's worker, sent from here (the network's worker),
    // then forgotten at the store's worker. Says so when writes that had to wait have all
    // landed.
    void Drain()
    {
        std::size_t sent = 0;
        for (;;)
        {
            std::optional<WriteQueue::Entry> head;
            std::string clientId;
            bool empty = false;
            Store.PostAndWait([&](sqlite3* db) {
                head = Queue.SecuredHead(db); // its number may change here
                clientId = Queue.ClientId();
                empty = Queue.Empty();
            });
            if (!head)
            {
                if (!empty)
                    WritesWaited = true; // its number is not safe from reuse yet
                else if (sent > 0 && WritesWaited.exchange(false))
                    engine::Log::Info(
                        "[HttpCloudDatabase] Every waiting write has reached the cloud service");
                return;
            }
            const WriteQueue::Outcome outcome =
                RunSubmission::IsRun(*head)  ? RunSubmission::Send(*Session, clientId, *head, Refusals)
                : RewardClaim::IsClaim(*head) ? RewardClaim::Send(*Session, clientId, *head)
                                              : _send(*Session, clientId, *head);
            if (outcome == WriteQueue::Outcome::RETRY_LATER)
            {
                WritesWaited = true;
                return;
            }
            Store.PostAndWait([&](sqlite3* db) {
                std::string error;
                if (!Queue.PopHead(db, error))
                    engine::Log::Warning(
                        "[HttpCloudDatabase] A write the service has answered stays queued (" + error +
                        "); the service will know it again as sent");
            });
            ++sent;
        }
    }

    SqliteStore& Store;
    std::shared_ptr<CloudSession> Session;
    WriteQueue Queue;
    RunRefusals Refusals;
    std::atomic<bool> WritesWaited{false}; // a send left writes waiting (or an earlier run did)
};

namespace
{
// The answer to a read of path, at the store's worker, from the service's answer (or, when
// it cannot be had, the local copy).
DatabaseResult _answerRead(sqlite3* db, const std::string& path, const HttpResponse& response,
                           const WriteQueue& queue)
{
    Json body = response.Status == 200 ? Json::parse(response.Body, nullptr, false) : Json();
    if (response.IsUnreachable())
        return _fromCopy(db, path, "the cloud service cannot be reached");
    if (response.Status == 429)
        return _fromCopy(db, path, "the cloud service asks to wait");
    if (response.Status != 200)
        return {RequestStatus::FAILURE, std::nullopt,
                "the cloud service refused: " + CloudSession::Describe(response)};
    if (!body.is_object() || !body.contains("value"))
        return _fromCopy(db, path, "the answer at the cloud service's address is not a node");
    // Writes that still wait are not at the service yet: the answer shows them.
    Json& value = body["value"];
    _overlayWaitingWrites(value, path, queue);
    _keepCopy(db, path, value);
    if (_isEmptyNode(value))
        return {RequestStatus::SUCCESS, std::nullopt, {}};
    return {RequestStatus::SUCCESS, value.dump(-1, ' ', false, Json::error_handler_t::replace), {}};
}
} // namespace

HttpCloudDatabase::HttpCloudDatabase(SqliteStore& store, SerialWorker& network, CompletionQueue& completions,
                                     std::shared_ptr<CloudSession> session)
    : m_store(store), m_network(network), m_completions(completions), m_session(std::move(session)),
      m_copy(store, completions), m_outbox(std::make_shared<Outbox>(store, m_session, completions))
{
    m_store.Post([outbox = m_outbox](sqlite3* db) {
        outbox->Queue.Open(db);
        outbox->WritesWaited = !outbox->Queue.Empty();
    });
}

HttpCloudDatabase::~HttpCloudDatabase()
{
    m_session->Close();
    _postDrain();
}

bool HttpCloudDatabase::HasPendingWrites() const
{
    return m_outbox->Queue.PendingCount() > 0;
}

bool HttpCloudDatabase::IsOffline() const
{
    return m_session->IsOffline();
}

void HttpCloudDatabase::SeedIfEmpty(const std::vector<SqliteCloudDatabase::SeedNode>& nodes)
{
    m_copy.SeedIfEmpty(nodes);
}

void HttpCloudDatabase::GetValue(const std::string& path, ValueCallback callback)
{
    CompletionQueue& completions = m_completions;
    std::string fault = DatabasePath::Check(path);
    if (!fault.empty() || !(fault = _checkLength(path, nullptr)).empty())
    {
        completions.Post([callback = std::move(callback), fault = std::move(fault)] {
            callback({RequestStatus::FAILURE, std::nullopt, "invalid " + fault});
        });
        return;
    }
    // The writes issued before the read are sent first; the answer is read against the
    // queue as it is when the answer comes, so that the copy kept never drops a write
    // issued meanwhile.
    m_network.Post([&completions, outbox = m_outbox, path, callback = std::move(callback)]() mutable {
        outbox->Drain();
        HttpResponse response = outbox->Session->Authorised("GET", _nodeTarget(path), {});
        outbox->Store.Post([&completions, outbox, path = std::move(path), response = std::move(response),
                            callback = std::move(callback)](sqlite3* db) mutable {
            DatabaseResult result = _answerRead(db, path, response, outbox->Queue);
            completions.Post(
                [callback = std::move(callback), result = std::move(result)] { callback(result); });
        });
    });
}

void HttpCloudDatabase::SetValue(const std::string& path, const nlohmann::json& value)
{
    _write("SetValue", path, value);
}

void HttpCloudDatabase::SetRawJson(const std::string& path, std::string json)
{
    Json value = Json::parse(json, nullptr, false);
    if (value.is_discarded())
    {
        engine::Log::Error("[HttpCloudDatabase.SetRawJson] Not written: the value for \"" + path +
                           "\" is not valid JSON");
        return;
    }
    _write("SetRawJson", path, std::move(value));
}

void HttpCloudDatabase::Update(float realSeconds)
{
    if (m_retries.Due(realSeconds, HasPendingWrites()))
        _postDrain();
}

void HttpCloudDatabase::_write(const char* operation, const std::string& path, nlohmann::json value)
{
    const std::string prefix = std::string("[HttpCloudDatabase.") + operation + "] ";
    std::string fault = DatabasePath::Check(path);
    if (!fault.empty() || !(fault = SqliteCloudDatabase::CheckValue(path, value)).empty() ||
        !(fault = _checkLength(path, value)).empty())
    {
        engine::Log::Error(prefix + "Not written: invalid " + fault);
        return;
    }
    m_store.Post([outbox = m_outbox, path, value = std::move(value)](sqlite3* db) {
        _keepCopy(db, path, value);
        outbox->Queue.Push(db, path, value.dump(-1, ' ', false, Json::error_handler_t::replace));
    });
    _sendWaitingWrites();
}

void HttpCloudDatabase::SubmitRun(const std::string& recording, WinPrize prize)
{
    _queueEntry(RunSubmission::ENTRY_PATH, RunSubmission::EntryValue(recording, prize));
}

void HttpCloudDatabase::SubmitDailyRun(const std::string& recording, const std::string& day)
{
    _queueEntry(RunSubmission::ENTRY_PATH, RunSubmission::DailyEntryValue(recording, day));
}

void HttpCloudDatabase::ClaimShopVideoGold()
{
    _queueEntry(RewardClaim::ENTRY_PATH, RewardClaim::EntryValue(RewardClaim::SHOP_VIDEO));
}

void HttpCloudDatabase::_queueEntry(std::string path, std::string value)
{
    m_store.Post([outbox = m_outbox, path = std::move(path), value = std::move(value)](sqlite3* db) {
        outbox->Queue.Push(db, path, value);
    });
    _sendWaitingWrites();
}

void HttpCloudDatabase::_sendWaitingWrites()
{
    // A send queued and not begun yet takes its writes from the queue when it begins,
    // behind the write just posted to the store's worker.
    if (!m_retries.Token()->exchange(true))
        _postDrain();
}

void HttpCloudDatabase::_postDrain()
{
    m_network.Post([outbox = m_outbox, token = m_retries.Token()] {
        token->store(false);
        outbox->Drain();
    });
}

void HttpCloudDatabase::OnRunRefused(RunRefusedCallback callback)
{
    m_outbox->Refusals.Listen(std::move(callback));
}

} // namespace platform
