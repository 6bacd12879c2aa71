// A won level's recording on its way to the hosted store, which raises the player's level
// and pays the win's gold only when its verifier has played the run to its claim (or, for
// a daily field's ranked run, puts its time on the day's board). It waits
// in the same ordered queue as the node writes (a write kind of its own, under a path no
// node can have), so that a run won offline is sent when the service is reached, in order
// with what the player did after it, and each once.
#pragma once

#include "platform/CloudDatabase.h"
#include "platform/WriteQueue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform
{

class CloudSession;
class CompletionQueue;

// Where the service's refusal of a run is told: on the main thread, through the
// completion queue, with the reason the service gave.
class RunRefusals
{
public:
    using Listener = CloudDatabase::RunRefusedCallback;

    explicit RunRefusals(CompletionQueue& completions) : m_completions(completions) {}
    void Listen(Listener listener);
    // From the network's worker thread.
    void Tell(const CloudDatabase::RunRefusal& refusal);

private:
    CompletionQueue& m_completions;
    std::mutex m_mutex;
    std::shared_ptr<Listener> m_listener;
};

class RunSubmission
{
public:
    // The queue entry's path: '#' is in no database path, so no node write is ever taken
    // for a run, and no read sees a run as a node.
    static constexpr const char* ENTRY_PATH = "#run";

    static bool IsRun(const WriteQueue::Entry& entry) { return entry.Path == ENTRY_PATH; }
    // The entry's value: the recording in hex and whether the win's video was watched.
    static std::string EntryValue(const std::string& recording, WinPrize prize);
    // A daily run's entry value: the recording in hex and its day ("YYYY-MM-DD"); it goes
    // to the day's board rather than the route.
    static std::string DailyEntryValue(const std::string& recording, const std::string& day);
    // Sends the run at the head of the queue (clientId: the queue's): LANDED when the
    // service took it (or had), REFUSED (the reason told) when it refused it for good,
    // RETRY_LATER while the service or its verifiers cannot be reached. The caller
    // forgets the entry unless it is to be sent again.
    static WriteQueue::Outcome Send(CloudSession& session, const std::string& clientId,
                                    const WriteQueue::Entry& entry, RunRefusals& refusals);
};

} // namespace platform
