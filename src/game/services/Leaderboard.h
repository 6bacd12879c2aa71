// The game's door to the platform game service's leaderboard of won levels. A scene
// service: the app adds it with the backend, the process's sign-in record
// (PlayerAuth::Instance()) and the deployment's leaderboard id; with none in the scene no
// score is reported.
#pragma once

#include "engine/core/Signal.h"
#include "platform/GameService.h"

#include <cstdint>
#include <string>
#include <utility>

namespace game
{

class PlayerAuth;

class Leaderboard
{
public:
    // service and auth must outlive the leaderboard.
    Leaderboard(platform::GameService& service, const PlayerAuth& auth, std::string leaderboardId)
        : m_service(service), m_auth(auth), m_leaderboardId(std::move(leaderboardId))
    {}

    // Reports score (the number of the level just won, from 1) when the last sign-in was
    // through the game service and its user is still authenticated; otherwise nothing,
    // silently. The outcome is logged when it arrives.
    void AddScore(std::int64_t score);
    // Opens the leaderboard's view when the last sign-in was through the game service (the
    // home screen's button); otherwise nothing.
    void Show();
    // The game service has no view of its own (the desktop's local service) and asks for
    // the game's: raises SignalShowView. Called by whoever wires the service.
    void OnServiceAsksForView();
    // The leaderboard's best maxEntries lines, highest first, for the game's own view.
    void LoadScores(int maxEntries, platform::GameService::ScoresCallback callback);

    // The game's own view of the leaderboard is wanted.
    engine::Signal<Leaderboard> SignalShowView;

    const std::string& LeaderboardId() const { return m_leaderboardId; }

private:
    bool _isGameServicePlayer() const;

    platform::GameService& m_service;
    const PlayerAuth& m_auth; // the last successful sign-in
    std::string m_leaderboardId;
};

} // namespace game
