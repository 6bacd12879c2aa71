// The desktop game service. A desktop has no platform account, so by default
// authentication reports false; given a player name (the app's --game-service-user) it
// acts as that player's account: authentication succeeds, the server auth code is
// "local:<player name>" (or, given the key the hosted store shares, the signed
// "local:<player name>:<unix expiry>:<hex HMAC-SHA256 of the part before it>"), and each
// player's best score is kept in the store's SQLite file. The platform's leaderboard view is the game's own:
// ShowLeaderboard raises SignalShowLeaderboard and the view reads the lines with LoadScores.
#pragma once

#include "engine/core/Signal.h"
#include "platform/FaultPlan.h"
#include "platform/GameService.h"

#include <memory>

namespace platform
{

class CompletionQueue;
class SqliteStore;

class LocalGameService final : public GameService
{
public:
    // playerName empty: no account. codeKey empty: unsigned codes. store and completions
    // must outlive every request.
    LocalGameService(SqliteStore& store, CompletionQueue& completions, std::string playerName,
                     const FaultPlan& faults = {}, std::string codeKey = {});

    void Initialise(const GameServiceConfig& config) override;
    void Authenticate(DoneCallback callback) override;
    bool IsAuthenticated() const override { return *m_authenticated; }
    std::string ServerAuthCode() const override;
    // Keeps the higher of score and the player's stored score.
    void ReportScore(const std::string& leaderboardId, std::int64_t score, DoneCallback callback) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void LoadScores(const std::string& leaderboardId, int maxEntries, ScoresCallback callback) override;

    // The account a code of this service stands for: "local:<player name>", the code
    // without its expiry and signature when it is signed.
    static std::string AccountOf(const std::string& code);
    // How long a signed code is accepted after it was issued.
    static constexpr long long CODE_LIFETIME_S = 600;

    // Raised on the main thread by ShowLeaderboard with the leaderboard's id: the game's
    // in-game view opens itself.
    engine::Signal<LocalGameService, const std::string&> SignalShowLeaderboard;

private:
    SqliteStore& m_store;
    CompletionQueue& m_completions;
    std::string m_playerName;
    std::string m_codeKey; // never logged
    FaultPlan m_faults;
    bool m_initialised = false;
    GameServiceConfig m_config;
    // Main thread only; shared with pending completions so that they never outlive it.
    std::shared_ptr<bool> m_authenticated = std::make_shared<bool>(false);
};

} // namespace platform
