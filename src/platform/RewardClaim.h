// The shop video's reward on its way to the hosted store, which pays the video's gold
// itself (a direct write never raises Gold there), at most a number a day. It waits in
// the same ordered queue as the node writes, under a path no node can have, so that a
// video watched offline is paid when the service is reached, in order with what the
// player did after it, and once.
#pragma once

#include "platform/WriteQueue.h"

#include <string>

namespace platform
{

class CloudSession;

class RewardClaim
{
public:
    static constexpr const char* ENTRY_PATH = "#reward";
    static constexpr const char* SHOP_VIDEO = "shop_video";

    static bool IsClaim(const WriteQueue::Entry& entry) { return entry.Path == ENTRY_PATH; }
    // The entry's value for a reward of kind.
    static std::string EntryValue(const std::string& kind);
    // Sends the claim at the head of the queue (clientId: the queue's): LANDED when the
    // service paid it (or had), REFUSED (logged) when it refused it for good (the day's
    // rewards paid), RETRY_LATER while the service cannot be reached. The caller forgets
    // the entry unless it is to be sent again.
    static WriteQueue::Outcome Send(CloudSession& session, const std::string& clientId,
                                    const WriteQueue::Entry& entry);
};

} // namespace platform
