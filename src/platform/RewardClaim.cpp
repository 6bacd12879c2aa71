/*
 * Builds the queued text of a reward claim and later posts it through the session. EntryValue
 * stores only the kind; Send adds the queue's client id and the entry's sequence number, then
 * turns the HTTP status into the outcome that decides whether the entry stays queued.
 */
#include "platform/RewardClaim.h"

#include "engine/core/Log.h"
#include "platform/CloudSession.h"

#include <nlohmann/json.hpp>

namespace platform
{

std::string RewardClaim::EntryValue(const std::string& kind)
{
    return nlohmann::json{{"kind", kind}}.dump();
}

WriteQueue::Outcome RewardClaim::Send(CloudSession& session, const std::string& clientId,
                                      const WriteQueue::Entry& entry)
{
    nlohmann::json body = nlohmann::json::parse(entry.Value, nullptr, false);
    if (!body.is_object())
    {
        engine::Log::Error("[RewardClaim] A queued reward is not JSON; dropped");
        return WriteQueue::Outcome::REFUSED;
    }
    body["clientId"] = clientId;
    body["seq"] = entry.Seq;
    const HttpResponse response = session.Authorised("POST", "/v1/rewards", body.dump());
    // These answers are no verdict on the reward, so the claim is kept; another status that is not
    // 200, such as 403, drops it.
    if (response.IsUnreachable() || response.Status == 429 || response.Status == 401)
        return WriteQueue::Outcome::RETRY_LATER;
    const bool paid = response.Status == 200;
    if (paid)
        engine::Log::Info("[RewardClaim] The cloud service paid a reward");
    else
        engine::Log::Warning("[RewardClaim] The cloud service did not pay a reward: " +
                             CloudSession::Describe(response) + "; dropped");
    return paid ? WriteQueue::Outcome::LANDED : WriteQueue::Outcome::REFUSED;
}

} // namespace platform
