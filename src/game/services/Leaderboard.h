// The game's door to the leaderboard of won levels. A scene service: the app adds it with
// the platform game service (scores are reported there), the board the game's own view
// reads (the hosted store's, where every player has a place, or the game service's), the
// run's sign-in record and the deployment's leaderboard id; with none in the scene no
// score is reported.
#pragma once

#include "engine/core/Signal.h"
#include "platform/BoardReader.h"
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
    // service, board and auth must outlive the leaderboard.
    Leaderboard(platform::GameService& service, platform::BoardReader& board, const PlayerAuth& auth,
                std::string leaderboardId)
        : m_service(service), m_board(board), m_auth(auth), m_leaderboardId(std::move(leaderboardId))
    {}

    // Reports score (the number of the level just won, from 1) when the last sign-in was
    // through the game service and its user is still authenticated; otherwise nothing,
    // silently. The outcome is logged when it arrives.
    void AddScore(std::int64_t score);
    // Whether this player has a board to see: every player on a board that has everyone's
    // place, else only a player signed in through the game service.
    bool HasBoard() const;
    // Opens the leaderboard's view (the home screen's button) when the player has a board:
    // the game's own view for everyone's board, else the game service's view; otherwise
    // nothing.
    void Show();
    // The game service has no view of its own (the desktop's local service) and asks for
    // the game's: raises SignalShowView. Called by whoever wires the service.
    void OnServiceAsksForView();
    // The board's best maxPlaces places and the player's own, for the game's own view.
    void ReadBoard(int maxPlaces, platform::BoardReader::PageCallback callback);

    // The game's own view of the leaderboard is wanted.
    engine::Signal<Leaderboard> SignalShowView;

    const std::string& LeaderboardId() const { return m_leaderboardId; }

private:
    bool _isGameServicePlayer() const;

    platform::GameService& m_service;
    platform::BoardReader& m_board;
    const PlayerAuth& m_auth; // the last successful sign-in
    std::string m_leaderboardId;
};

} // namespace game
