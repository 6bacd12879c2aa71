#include "platform/HttpCloudDatabase.h"

#include "engine/core/Log.h"
#include "platform/CloudSession.h"
#include "platform/CompletionQueue.h"
#include "platform/DatabasePath.h"
#include "platform/RewardClaim.h"
#include "platform/RunSubmission.h"
#include "platform/SqlTransaction.h"
#include "platform/SqliteStore.h"
#include "platform/WriteQueue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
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

bool _isEmptyNode(const Json& value)
{
    return value.is_null() || (value.is_object() && value.empty());
}

// Keeps value as the copy's subtree at path; a copy that cannot be written is logged and
// only makes an offline read older.
void _keepCopy(sqlite3* db, const std::string& path, const Json& value)
{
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
            std::size_t start = entry.Path.size() + 1;
            while (node && start <= path.size())
            {
                const std::size_t slash = std::min(path.find('/', start), path.size());
                const std::string key = path.substr(start, slash - start);
                node = node->is_object() && node->contains(key) ? &(*node)[key] : nullptr;
                start = slash + 1;
            }
            value = node ? std::move(*node) : Json();
            continue;
        }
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
    DatabaseResult result = SqliteCloudDatabase::ReadSubtree(db, path);
    if (result.Status == RequestStatus::SUCCESS && !result.RawJson)
        return {RequestStatus::FAILURE, std::nullopt,
                "offline (" + why + ") and no copy of \"" + path + "\" is kept"};
    if (result.Status == RequestStatus::SUCCESS)
        engine::Log::Info("[HttpCloudDatabase.GetValue] \"" + path + "\" read from the local copy: " + why);
    return result;
}

// Lands one queued write at the service.
WriteQueue::Outcome _send(sqlite3* db, CloudSession& session, WriteQueue& queue,
                          const WriteQueue::Entry& entry, RunRefusals& refusals)
{
    if (!queue.SecureHeadSeq(db))                // entry is the head: its number may change here
        return WriteQueue::Outcome::RETRY_LATER; // its number is not safe from reuse yet
    if (RunSubmission::IsRun(entry))
        return RunSubmission::Send(db, session, queue, entry, refusals);
    if (RewardClaim::IsClaim(entry))
        return RewardClaim::Send(db, session, queue, entry);
    Json value = Json::parse(entry.Value, nullptr, false);
    std::string error;
    if (value.is_discarded())
    {
        engine::Log::Error("[HttpCloudDatabase] A queued write at \"" + entry.Path +
                           "\" is not JSON; dropped");
        queue.Forget(db, entry, error);
        return WriteQueue::Outcome::REFUSED;
    }
    const Json body = {{"value", std::move(value)}, {"clientId", queue.ClientId()}, {"seq", entry.Seq}};
    const HttpResponse response = session.Authorised(
        "PUT", _nodeTarget(entry.Path), body.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (response.IsUnreachable() || response.Status == 429 || response.Status == 401)
        return WriteQueue::Outcome::RETRY_LATER;
    if (response.Status == 403 && Json::parse(response.Body, nullptr, false).value("reason", "") == "earned_only")
    {
        // The level, the gold, the kits and the ships follow the service's rules: the level
        // and the gold rise with the won level's run or the shop's reward, not this write.
        engine::Log::Info("[HttpCloudDatabase] \"" + entry.Path +
                          "\" follows the cloud service's own rules, "
                          "not this write: " +
                          CloudSession::Describe(response));
        queue.Forget(db, entry, error);
        return WriteQueue::Outcome::REFUSED;
    }
    if (response.Status != 200)
    {
        // Refused for good (a bad path or body, another user's node, too large): kept, it
        // would hold every later write back forever.
        engine::Log::Error("[HttpCloudDatabase] The cloud service refused the write at \"" + entry.Path +
                           "\": " + CloudSession::Describe(response) + "; dropped");
        queue.Forget(db, entry, error);
        return WriteQueue::Outcome::REFUSED;
    }
    if (!queue.Forget(db, entry, error))
        engine::Log::Warning("[HttpCloudDatabase] A landed write stays queued (" + error +
                             "); the service will know it again as sent");
    return WriteQueue::Outcome::LANDED;
}

// Sends the queued writes; announces when writes that had to wait have all landed.
void _drain(sqlite3* db, CloudSession& session, WriteQueue& queue, RunRefusals& refusals, bool announce = true)
{
    if (queue.Empty())
        return;
    const std::size_t sent = queue.Drain(db, [&](sqlite3* db, const WriteQueue::Entry& entry) {
        return _send(db, session, queue, entry, refusals);
    });
    if (announce && sent > 0 && queue.Empty())
        engine::Log::Info("[HttpCloudDatabase] Every waiting write has reached the cloud service");
}
} // namespace

HttpCloudDatabase::HttpCloudDatabase(SqliteStore& store, CompletionQueue& completions,
                                     std::shared_ptr<CloudSession> session)
    : m_store(store), m_completions(completions), m_session(std::move(session)), m_copy(store, completions),
      m_queue(std::make_shared<WriteQueue>("cloud_writes", store.FilePath() + ".reserve")),
      m_refusals(std::make_shared<RunRefusals>(completions))
{
    m_store.Post([queue = m_queue](sqlite3* db) { queue->Open(db); });
}

HttpCloudDatabase::~HttpCloudDatabase()
{
    m_session->Close();
    m_store.Post([session = m_session, queue = m_queue, refusals = m_refusals](sqlite3* db) {
        _drain(db, *session, *queue, *refusals);
    });
}

bool HttpCloudDatabase::HasPendingWrites() const
{
    return m_queue->PendingCount() > 0;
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
    m_store.Post([&completions, session = m_session, queue = m_queue, refusals = m_refusals, path,
                  callback = std::move(callback)](sqlite3* db) mutable {
        _drain(db, *session, *queue, *refusals);
        DatabaseResult result;
        const HttpResponse response = session->Authorised("GET", _nodeTarget(path), {});
        Json body = response.Status == 200 ? Json::parse(response.Body, nullptr, false) : Json();
        if (response.IsUnreachable())
            result = _fromCopy(db, path, "the cloud service cannot be reached");
        else if (response.Status == 429)
            result = _fromCopy(db, path, "the cloud service asks to wait");
        else if (response.Status != 200)
            result = {RequestStatus::FAILURE, std::nullopt,
                      "the cloud service refused: " + CloudSession::Describe(response)};
        else if (!body.is_object() || !body.contains("value"))
            result = _fromCopy(db, path, "the answer at the cloud service's address is not a node");
        else
        {
            // Writes that still wait are not at the service yet: the answer shows them.
            Json& value = body["value"];
            _overlayWaitingWrites(value, path, *queue);
            _keepCopy(db, path, value);
            if (_isEmptyNode(value))
                result = {RequestStatus::SUCCESS, std::nullopt, {}};
            else
                result = {
                    RequestStatus::SUCCESS, value.dump(-1, ' ', false, Json::error_handler_t::replace), {}};
        }
        completions.Post([callback = std::move(callback), result = std::move(result)] { callback(result); });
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
    if (!m_retries.Due(realSeconds, HasPendingWrites()))
        return;
    m_store.Post([session = m_session, queue = m_queue, refusals = m_refusals,
                  token = m_retries.Token()](sqlite3* db) {
        token->store(false);
        _drain(db, *session, *queue, *refusals);
    });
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
    m_store.Post([session = m_session, queue = m_queue, refusals = m_refusals, path,
                  value = std::move(value)](sqlite3* db) {
        _keepCopy(db, path, value);
        const bool othersWait = !queue->Empty();
        queue->Push(db, path, value.dump(-1, ' ', false, Json::error_handler_t::replace));
        _drain(db, *session, *queue, *refusals, othersWait);
    });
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
    m_store.Post([session = m_session, queue = m_queue, refusals = m_refusals, path = std::move(path),
                  value = std::move(value)](sqlite3* db) {
        const bool othersWait = !queue->Empty();
        queue->Push(db, path, value);
        _drain(db, *session, *queue, *refusals, othersWait);
    });
}

void HttpCloudDatabase::OnRunRefused(RunRefusedCallback callback)
{
    m_refusals->Listen(std::move(callback));
}

} // namespace platform
