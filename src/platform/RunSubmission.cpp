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

WriteQueue::Outcome RunSubmission::Send(CloudSession& session, const std::string& clientId,
                                        const WriteQueue::Entry& entry, RunRefusals& refusals)
{
    Json body = Json::parse(entry.Value, nullptr, false);
    if (!body.is_object())
    {
        engine::Log::Error("[RunSubmission] A queued run is not JSON; dropped");
        return WriteQueue::Outcome::REFUSED;
    }
    body["clientId"] = clientId;
    body["seq"] = entry.Seq;
    const HttpResponse response = session.Authorised("POST", "/v1/runs", body.dump());
    // 503 also when no verifier was free or could judge it: the run waits, as writes do.
    if (response.IsUnreachable() || response.Status == 429 || response.Status == 401)
        return WriteQueue::Outcome::RETRY_LATER;
    if (response.Status != 200)
    {
        const std::string reason = _reason(response.Body);
        engine::Log::Warning("[RunSubmission] The cloud service refused a won level: " + reason);
        refusals.Tell(reason);
        return WriteQueue::Outcome::REFUSED;
    }
    engine::Log::Info("[RunSubmission] A won level was verified by the cloud service");
    return WriteQueue::Outcome::LANDED;
}

} // namespace platform
