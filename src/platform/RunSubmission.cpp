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

// The reason a refusal names, as the service gave it: its detail, else its error.
std::string _reason(const std::string& body)
{
    const Json answer = Json::parse(body, nullptr, false);
    if (answer.is_object())
    {
        if (answer.contains("detail") && answer["detail"].is_string())
            return answer["detail"].get<std::string>();
        if (answer.contains("error") && answer["error"].is_string())
            return answer["error"].get<std::string>();
    }
    return "the cloud service refused the run";
}
} // namespace

void RunRefusals::Listen(Listener listener)
{
    std::lock_guard lock(m_mutex);
    m_listener = listener ? std::make_shared<Listener>(std::move(listener)) : nullptr;
}

void RunRefusals::Tell(const std::string& reason)
{
    std::shared_ptr<Listener> listener;
    {
        std::lock_guard lock(m_mutex);
        listener = m_listener;
    }
    if (listener)
        m_completions.Post([listener, reason] { (*listener)(reason); });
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
    return Json{{"replay", _hex(recording)}, {"day", day}}.dump();
}

WriteQueue::Outcome RunSubmission::Send(sqlite3* db, CloudSession& session, WriteQueue& queue,
                                        const WriteQueue::Entry& entry, RunRefusals& refusals)
{
    std::string error;
    Json body = Json::parse(entry.Value, nullptr, false);
    if (!body.is_object())
    {
        engine::Log::Error("[RunSubmission] A queued run is not JSON; dropped");
        queue.Forget(db, entry, error);
        return WriteQueue::Outcome::REFUSED;
    }
    body["clientId"] = queue.ClientId();
    body["seq"] = entry.Seq;
    const bool daily = body.contains("day");
    const HttpResponse response =
        session.Authorised("POST", daily ? "/v1/runs/daily" : "/v1/runs", body.dump());
    // 503 also when no verifier was free or could judge it: the run waits, as writes do.
    if (response.IsUnreachable() || response.Status == 429 || response.Status == 401)
        return WriteQueue::Outcome::RETRY_LATER;
    if (response.Status != 200)
    {
        const std::string reason = _reason(response.Body);
        engine::Log::Warning(std::string("[RunSubmission] The cloud service refused ") +
                             (daily ? "a daily run: " : "a won level: ") + reason);
        queue.Forget(db, entry, error);
        refusals.Tell(reason);
        return WriteQueue::Outcome::REFUSED;
    }
    engine::Log::Info(daily ? "[RunSubmission] A daily run was verified and ranked by the cloud service"
                            : "[RunSubmission] A won level was verified by the cloud service");
    if (!queue.Forget(db, entry, error))
        engine::Log::Warning("[RunSubmission] A landed run stays queued (" + error +
                             "); the service will know it again as sent");
    return WriteQueue::Outcome::LANDED;
}

} // namespace platform
