// The cloud JSON database as the game sees it: a tree of JSON values addressed by
// slash-separated paths ("users/<user id>/Gold"). Reads complete asynchronously, on the
// main thread, through the completion queue; writes are fire-and-forget and applied in
// the order they were issued. A null value and an empty object both mean "no node".
#pragma once

#include "platform/RequestStatus.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>

namespace platform
{

// The outcome of one read.
struct DatabaseResult
{
    RequestStatus Status = RequestStatus::FAILURE;
    std::optional<std::string> RawJson; // SUCCESS: the node's value as compact JSON, none when absent
    std::string Error;                  // FAILURE: what went wrong
};

// How a won level's prize was taken on the win screen: left (the run ended first), the plain
// prize, or the prize tripled by a watched video.
enum class WinPrize
{
    NOT_TAKEN,
    PLAIN,
    TRIPLED_BY_VIDEO
};

class CloudDatabase
{
public:
    using ValueCallback = std::function<void(const DatabaseResult& result)>;

    virtual ~CloudDatabase() = default;

    // Reads the value at path: a leaf, or the whole subtree below it as one object.
    // The callback runs exactly once, from a later CompletionQueue::DrainCompletions on
    // the main thread; an invalid path fails with a text naming the fault.
    virtual void GetValue(const std::string& path, ValueCallback callback) = 0;

    // Replaces the subtree at path with value (null or {} removes it). Not awaited: a
    // failure, an invalid path or an invalid key inside value is logged and nothing of
    // the write is applied.
    virtual void SetValue(const std::string& path, const nlohmann::json& value) = 0;
    // The same with the value given as JSON text; text that is not JSON is logged and
    // nothing is written.
    virtual void SetRawJson(const std::string& path, std::string json) = 0;

    // Whether a write issued earlier has not landed yet (it is kept and tried again, so
    // nothing is lost, but it is not saved yet). Readable at any time on the main thread.
    virtual bool HasPendingWrites() const { return false; }
    // Once per frame on the main thread, with the real seconds since the last call: writes
    // that wait are tried again every few seconds (see RetryClock).
    virtual void Update(float realSeconds) { (void)realSeconds; }
    // A won level's recording (its file's bytes), for a store that raises the player's
    // level and pays the win's gold only for a run its verifier played to its claim: sent
    // in order with the writes, each once, whenever the service is reached. The embedded
    // store has no one to prove a win to and keeps nothing.
    virtual void SubmitRun(const std::string& recording, WinPrize prize)
    {
        (void)recording;
        (void)prize;
    }
    // A day's ranked daily run (day: "YYYY-MM-DD"), won: the hosted store puts its time on
    // the day's board only once its verifier has played it to that time on that day's
    // field; sent in order with the writes, each once, whenever the service is reached.
    // The embedded store keeps nothing.
    virtual void SubmitDailyRun(const std::string& recording, const std::string& day)
    {
        (void)recording;
        (void)day;
    }
    // The ship shop's video was watched to its end, and its gold written: a store that
    // pays that gold only by its own rule is asked for it, in order with the writes, once.
    // The embedded store took the written gold and does nothing more.
    virtual void ClaimShopVideoGold() {}
    // What the store said when it refused a run for good: its reason code (a word such as
    // "claim_not_reached" or "other_version"; "refused" when it named none) and its line.
    struct RunRefusal
    {
        std::string Reason;
        std::string Detail;
    };
    // Who is told, on the main thread, when the store refused a run.
    using RunRefusedCallback = std::function<void(const RunRefusal& refusal)>;
    virtual void OnRunRefused(RunRefusedCallback callback) { (void)callback; }
    // Whether the last attempt to reach the database's service failed: reads are then
    // answered from the last known copy and writes wait in the queue.
    virtual bool IsOffline() const { return false; }
};

} // namespace platform
