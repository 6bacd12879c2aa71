/*
 * Packs a recorded run into a queue entry's text, posts it when its turn comes and passes a
 * refusal on to the game. The two entry builders write JSON that Send completes with the client id
 * and sequence number. A refused run is reduced to a reason and a detail, which RunRefusals
 * carries from the worker to the main thread through the completion queue.
 */
#include "platform/RunSubmission.h"

#include "engine/core/Log.h"
#include "platform/CloudSession.h"
#include "platform/CompletionQueue.h"

#include <nlohmann/json.hpp>

namespace platform
{
namespace
{
using Json = nlohmann::json;

// The recording is raw bytes, which a JSON text cannot hold unless they are valid UTF-8. Each byte
// gives two digits, high half first: 0xA7 becomes "a7". Reading it as unsigned keeps the shift
// from giving a negative index.
std::string _hex(const std::string& bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes)
    {
        hex.push_back(DIGITS[c >> 4]);
        hex.push_back(DIGITS[c & 15]);
    }
    return hex;
}

constexpr std::size_t M_MAX_REASON = 40;
constexpr std::size_t M_MAX_DETAIL = 300;

// A reason code is a short word of lower-case letters and underscores; anything else
// from the answer is not shown as one.
bool _isReasonCode(const std::string& text)
{
    if (text.empty() || text.size() > M_MAX_REASON)
        return false;
    for (const char c : text)
        if (!(c >= 'a' && c <= 'z') && c != '_')
            return false;
    return true;
}

// Gives an empty text when the answer is not an object, lacks the member or holds another type
// there, so a body that failed to parse needs no check of its own.
std::string _member(const Json& answer, const char* name)
{
    const auto member = answer.is_object() ? answer.find(name) : answer.end();
    return member != answer.end() && member->is_string() ? member->get<std::string>() : std::string();
}

// The refusal as the service gave it: its reason code and its detail, else its error.
CloudDatabase::RunRefusal _refusal(const HttpResponse& response)
{
    const Json answer = Json::parse(response.Body, nullptr, false);
    CloudDatabase::RunRefusal refusal{_member(answer, "reason"), _member(answer, "detail")};
    if (!_isReasonCode(refusal.Reason))
        refusal.Reason = "refused";
    // The detail falls back in steps: a 409 whose body is not JSON ends as reason "refused" with
    // the detail "the cloud service refused the run (status 409)".
    if (refusal.Detail.empty())
        refusal.Detail = _member(answer, "error");
    if (refusal.Detail.empty())
        refusal.Detail = "the cloud service refused the run (status " + std::to_string(response.Status) + ")";
    if (refusal.Detail.size() > M_MAX_DETAIL)
        refusal.Detail.resize(M_MAX_DETAIL);
    return refusal;
}
} // namespace

void RunRefusals::Listen(Listener listener)
{
    std::lock_guard lock(m_mutex);
    // An empty listener is stored as null, because a shared pointer to an empty function would
    // pass the test in Tell and throw when called.
    m_listener = listener ? std::make_shared<Listener>(std::move(listener)) : nullptr;
}

void RunRefusals::Tell(const CloudDatabase::RunRefusal& refusal)
{
    // The job shares ownership of the listener, so a Listen that comes before the job runs cannot
    // destroy it; that refusal still goes to the earlier listener. With no listener set, nothing
    // is posted.
    std::shared_ptr<Listener> listener;
    {
        std::lock_guard lock(m_mutex);
        listener = m_listener;
    }
    if (listener)
        m_completions.Post([listener, refusal] { (*listener)(refusal); });
}

std::string RunSubmission::EntryValue(const std::string& recording, WinPrize prize)
{
    return Json{{"replay", _hex(recording)},
                {"rewardedVideo", prize == WinPrize::TRIPLED_BY_VIDEO},
                {"prizeTaken", prize != WinPrize::NOT_TAKEN}}
        .dump();
}

std::string RunSubmission::DailyEntryValue(const std::string& recording, const std::string& day)
{
    // The "day" member is also what marks the entry as a daily run for Send, so EntryValue must
    // not write one.
    return Json{{"replay", _hex(recording)}, {"day", day}}.dump();
}

WriteQueue::Outcome RunSubmission::Send(CloudSession& session, const std::string& clientId,
                                        const WriteQueue::Entry& entry, RunRefusals& refusals)
{
    Json body = Json::parse(entry.Value, nullptr, false);
    // Sending it again could not mend it, and it would hold up the entries queued behind it.
    if (!body.is_object())
    {
        engine::Log::Error("[RunSubmission] A queued run is not JSON; dropped");
        return WriteQueue::Outcome::REFUSED;
    }
    body["clientId"] = clientId;
    body["seq"] = entry.Seq;
    const bool daily = body.contains("day");
    const HttpResponse response =
        session.Authorised("POST", daily ? "/v1/runs/daily" : "/v1/runs", body.dump());
    // 503 also when no verifier was free or could judge it: the run waits, as writes do.
    if (response.IsUnreachable() || response.Status == 429 || response.Status == 401)
        return WriteQueue::Outcome::RETRY_LATER;
    if (response.Status != 200)
    {
        const CloudDatabase::RunRefusal refusal = _refusal(response);
        engine::Log::Warning(std::string("[RunSubmission] The cloud service refused ") +
                             (daily ? "a daily run (" : "a won level (") + refusal.Reason + "): " + refusal.Detail +
                             "; dropped from the queue");
        refusals.Tell(refusal);
        return WriteQueue::Outcome::REFUSED;
    }
    engine::Log::Info(daily ? "[RunSubmission] A daily run was verified and ranked by the cloud service"
                            : "[RunSubmission] A won level was verified by the cloud service");
    return WriteQueue::Outcome::LANDED;
}

} // namespace platform
