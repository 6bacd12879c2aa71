// The hosted store's leaderboard of levels won (GET /v1/leaderboard: the best 100 places
// and the player's own), read on the network's worker thread with the signed-in session so
// that no frame, and no write of the store, waits for it. Each answer is kept in the store's
// file; when the
// service cannot be reached, or refuses, the page last kept answers instead, marked so.
#pragma once

#include "platform/BoardReader.h"

#include <memory>

namespace platform
{

class CloudSession;
class CompletionQueue;
class SerialWorker;
class SqliteStore;

class HttpBoardReader final : public BoardReader
{
public:
    // store (which keeps the last page seen), network (which sends the requests),
    // completions and session must outlive every request issued here.
    HttpBoardReader(SqliteStore& store, SerialWorker& network, CompletionQueue& completions,
                    std::shared_ptr<CloudSession> session);

    // The hosted store has one board of levels won: leaderboardId is not sent.
    void ReadBoard(const std::string& leaderboardId, int maxPlaces, PageCallback callback) override;
    bool IsEveryonesBoard() const override { return true; }

    static constexpr const char* ROUTE = "/v1/leaderboard";

private:
    SqliteStore& m_store;
    SerialWorker& m_network;
    CompletionQueue& m_completions;
    std::shared_ptr<CloudSession> m_session;
};

} // namespace platform
