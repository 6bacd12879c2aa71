// The platform game service: the player's game-service account, its server auth code
// (exchanged for a cloud sign-in, see CloudAuth) and the leaderboard. Results arrive on
// the main thread through the completion queue, each callback exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform
{

// How the game service is set up before the first authentication.
struct GameServiceConfig
{
    bool RequestServerAuthCode = true; // issue a code the cloud sign-in can use
    bool ForceRefresh = false;         // make the account sign in again for a fresh code
};

// One line of a leaderboard.
struct LeaderboardEntry
{
    std::string PlayerName;
    std::int64_t Score = 0;

    bool operator==(const LeaderboardEntry&) const = default;
};

class GameService
{
public:
    using DoneCallback = std::function<void(bool success)>;
    using ScoresCallback = std::function<void(const std::vector<LeaderboardEntry>& entries)>;

    virtual ~GameService() = default;

    // Sets the service up; later calls are ignored. Must come before Authenticate.
    virtual void Initialise(const GameServiceConfig& config) = 0;
    // Signs the local player in to the game service; true when there is an account.
    virtual void Authenticate(DoneCallback callback) = 0;
    // True after a successful Authenticate.
    virtual bool IsAuthenticated() const = 0;
    // The signed-in account's code for the cloud sign-in; empty when not authenticated
    // or when the configuration did not ask for one.
    virtual std::string ServerAuthCode() const = 0;
    // Reports score to the leaderboard; false when not authenticated or refused.
    virtual void ReportScore(const std::string& leaderboardId, std::int64_t score, DoneCallback callback) = 0;
    // Opens the leaderboard's view (the platform's own, or the game's in-game view).
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    // The leaderboard's best maxEntries lines, highest score first (for the in-game
    // view); empty when it cannot be read.
    virtual void LoadScores(const std::string& leaderboardId, int maxEntries, ScoresCallback callback) = 0;
};

} // namespace platform
