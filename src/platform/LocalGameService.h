// The desktop game service. A desktop has no platform account, so by default
// authentication reports false; given a player name (the app's --game-service-user) it
// acts as that player's account: authentication succeeds and each player's best score is
// kept in the store's SQLite file. Its server auth code comes from the desktop's identity
// provider (starhaul-id, at the platform.json's "GameServiceProvider"): each Authenticate
// asks it, off the main thread, for a fresh signed code for the account, and fails when
// the provider gives none. Without a provider the code is the unsigned
// "local:<player name>", which only the embedded store takes. The platform's leaderboard
// view is the game's own: ShowLeaderboard raises SignalShowLeaderboard and the view reads
// the board with ReadBoard (only game-service accounts have a place on it).
#pragma once

#include "engine/core/Signal.h"
#include "platform/BoardReader.h"
#include "platform/FaultPlan.h"
#include "platform/GameService.h"
#include "platform/SerialWorker.h"

#include <memory>

namespace platform
{

class CompletionQueue;
class SqliteStore;

class LocalGameService final : public GameService, public BoardReader
{
public:
    // playerName empty: no account. providerUrl ("http://host:port") empty: unsigned
    // codes. store and completions must outlive every request.
    LocalGameService(SqliteStore& store, CompletionQueue& completions, std::string playerName,
                     const FaultPlan& faults = {}, std::string providerUrl = {});
    ~LocalGameService() override;
    LocalGameService(const LocalGameService&) = delete;
    LocalGameService& operator=(const LocalGameService&) = delete;

    void Initialise(const GameServiceConfig& config) override;
    void Authenticate(DoneCallback callback) override;
    bool IsAuthenticated() const override { return *m_authenticated; }
    std::string ServerAuthCode() const override;
    // Keeps the higher of score and the player's stored score.
    void ReportScore(const std::string& leaderboardId, std::int64_t score, DoneCallback callback) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void LoadScores(const std::string& leaderboardId, int maxEntries, ScoresCallback callback) override;
    // The best scores as places (players with one score share its rank); the account's
    // own place is the one kept under its player name.
    void ReadBoard(const std::string& leaderboardId, int maxPlaces, PageCallback callback) override;
    bool IsEveryonesBoard() const override { return false; }

    // The account a code of this service stands for: "local:<player name>", read from
    // the player ("sub") of a signed code (not checked here: the hosted store checks it).
    static std::string AccountOf(const std::string& code);

    // Raised on the main thread by ShowLeaderboard with the leaderboard's id: the game's
    // in-game view opens itself.
    engine::Signal<LocalGameService, const std::string&> SignalShowLeaderboard;

private:
    SqliteStore& m_store;
    CompletionQueue& m_completions;
    std::string m_playerName;
    std::string m_providerUrl;
    FaultPlan m_faults;
    bool m_initialised = false;
    GameServiceConfig m_config;
    // Main thread only; shared with pending completions so that they never outlive it.
    std::shared_ptr<bool> m_authenticated = std::make_shared<bool>(false);
    std::shared_ptr<std::string> m_code = std::make_shared<std::string>(); // the provider's newest code
    SerialWorker m_provider; // the provider's answers are awaited here, one request at a time, never on the
                             // main thread
};

} // namespace platform
