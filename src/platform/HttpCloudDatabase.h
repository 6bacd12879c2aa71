// The hosted store's JSON tree over HTTP, offline first. Every write is applied to a
// local copy of the tree in the store's file, put in the write queue there, and sent in
// issue order, each with the client id and its sequence number, so that the service
// applies a retried write once and never out of order. A write the service cannot take
// now (no answer, 5xx, too many requests) waits, with every later one, and is sent again
// at the next request and every few seconds (Update). A read goes to the service, and
// the writes still waiting are laid over its answer; when the service cannot be reached
// it is answered from the local copy, which holds every write issued so far. A path the
// copy knows nothing of then fails instead of reading as absent, so that no player
// record is created over one the service holds. The copy and the queue are kept by the
// store's worker and the requests sent from the network's worker, so that a service slow
// to answer holds up neither a frame nor the store's own writes.
#pragma once

#include "platform/CloudDatabase.h"
#include "platform/RetryClock.h"
#include "platform/SqliteCloudDatabase.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{

class CloudSession;
class CompletionQueue;
class SerialWorker;
class SqliteStore;

class HttpCloudDatabase final : public CloudDatabase
{
public:
    // store keeps the copy and the queue; network sends the requests, one at a time, and
    // runs its last job before store closes. store, network, completions and session
    // must outlive every request issued here.
    HttpCloudDatabase(SqliteStore& store, SerialWorker& network, CompletionQueue& completions,
                      std::shared_ptr<CloudSession> session);
    // The game is closing: a read or sign-in in flight is cut, and the waiting writes are
    // sent a last time (at the network's worker, before it stops) within the session's
    // closing budget, so that a silent service holds the game's end no longer than that;
    // what is not sent stays queued for the next start.
    ~HttpCloudDatabase() override;

    void GetValue(const std::string& path, ValueCallback callback) override;
    void SetValue(const std::string& path, const nlohmann::json& value) override;
    void SetRawJson(const std::string& path, std::string json) override;
    bool HasPendingWrites() const override;
    bool IsOffline() const override;

    // The copy's first-run seeding (see SqliteCloudDatabase::SeedIfEmpty): the shipped
    // difficulty records answer while the service has never been reached.
    void SeedIfEmpty(const std::vector<SqliteCloudDatabase::SeedNode>& nodes);
    void Update(float realSeconds) override;
    void SubmitRun(const std::string& recording, WinPrize prize) override;
    void SubmitDailyRun(const std::string& recording, const std::string& day) override;
    void ClaimShopVideoGold() override;
    void OnRunRefused(RunRefusedCallback callback) override;

private:
    struct Outbox;

    void _write(const char* operation, const std::string& path, nlohmann::json value);
    // Queues an entry that is not a node's write (a run, a reward claim) behind the writes
    // before it, and sends what the service can take now.
    void _queueEntry(std::string path, std::string value);
    // A send of the waiting writes, unless one is queued already (it sends this one too).
    void _sendWaitingWrites();
    void _postDrain();

    SqliteStore& m_store;
    SerialWorker& m_network;
    CompletionQueue& m_completions;
    std::shared_ptr<CloudSession> m_session;
    SqliteCloudDatabase m_copy;       // the last known copy, in the same file
    std::shared_ptr<Outbox> m_outbox; // the queue and its sending, shared with the workers' jobs
    RetryClock m_retries;             // main thread
};

} // namespace platform
