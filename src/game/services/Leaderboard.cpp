/*
 * Reports scores to the platform game service and reads places through a board reader, both under
 * one leaderboard id. Whether the board is everyone's, and whether the last sign-in was
 * GOOGLE_PLAY, decide what a player gets.
 */
#include "game/services/Leaderboard.h"

#include "game/profile/PlayerAuth.h"

#include "engine/core/Log.h"

namespace game
{

bool Leaderboard::_isGameServicePlayer() const
{
    return m_auth.AuthType == AuthTypeEnum::GOOGLE_PLAY;
}

void Leaderboard::AddScore(std::int64_t score)
{
    if (!_isGameServicePlayer() || !m_service.IsAuthenticated())
        return;
    // The callback captures nothing, so a late answer does not need this object alive.
    m_service.ReportScore(m_leaderboardId, score, [](bool success) {
        if (success)
            engine::Log::Info("[GameManager.OnAddScoreToLeaderBorad] Update Score Success");
        else
            engine::Log::Error("[GameManager.OnAddScoreToLeaderBorad] Update Score Fail");
    });
}

bool Leaderboard::HasBoard() const
{
    return m_board.IsEveryonesBoard() || _isGameServicePlayer();
}

void Leaderboard::Show()
{
    // Tested first, so a GOOGLE_PLAY player also gets the game's own view here.
    if (m_board.IsEveryonesBoard())
        SignalShowView.Raise();
    else if (_isGameServicePlayer())
        m_service.ShowLeaderboard(m_leaderboardId);
}

void Leaderboard::OnServiceAsksForView()
{
    SignalShowView.Raise();
}

void Leaderboard::ReadBoard(int maxPlaces, platform::BoardReader::PageCallback callback)
{
    m_board.ReadBoard(m_leaderboardId, maxPlaces, std::move(callback));
}

} // namespace game
