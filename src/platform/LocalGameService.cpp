#include "platform/LocalGameService.h"

#include "engine/core/Log.h"
#include "platform/CompletionQueue.h"
#include "platform/SqlStatement.h"
#include "platform/SqliteStore.h"

#include <utility>

namespace platform
{

LocalGameService::LocalGameService(SqliteStore& store, CompletionQueue& completions, std::string playerName,
                                   const FaultPlan& faults)
    : m_store(store), m_completions(completions), m_playerName(std::move(playerName)), m_faults(faults)
{
    m_store.Post([](sqlite3* db) {
        SqlStatement create(db, "CREATE TABLE IF NOT EXISTS scores("
                                "leaderboard TEXT NOT NULL, "
                                "player TEXT NOT NULL, "
                                "score INTEGER NOT NULL, "
                                "PRIMARY KEY(leaderboard, player))");
        if (!create.Run())
            engine::Log::Error("[LocalGameService] Cannot create the score table: " + create.Error());
    });
}

void LocalGameService::Initialise(const GameServiceConfig& config)
{
    if (m_initialised)
        return;
    m_initialised = true;
    m_config = config;
}

void LocalGameService::Authenticate(DoneCallback callback)
{
    bool success = false;
    if (!m_initialised)
        engine::Log::Warning("[LocalGameService.Authenticate] Not initialised");
    else if (m_faults.For(RequestKind::AUTHENTICATE) == Fault::NONE)
        success = !m_playerName.empty();
    m_completions.Post([authenticated = m_authenticated, success, callback = std::move(callback)] {
        *authenticated = success;
        callback(success);
    });
}

std::string LocalGameService::ServerAuthCode() const
{
    if (!*m_authenticated || !m_config.RequestServerAuthCode)
        return {};
    return "local:" + m_playerName;
}

void LocalGameService::ReportScore(const std::string& leaderboardId, std::int64_t score,
                                   DoneCallback callback)
{
    CompletionQueue& completions = m_completions;
    if (!*m_authenticated || leaderboardId.empty())
    {
        completions.Post([callback = std::move(callback)] { callback(false); });
        return;
    }
    const Fault injected = m_faults.For(RequestKind::REPORT_SCORE);
    m_store.Post([&completions, leaderboardId, player = m_playerName, score, injected,
                  callback = std::move(callback)](sqlite3* db) mutable {
        bool success = false;
        if (injected == Fault::NONE)
        {
            SqlStatement upsert(
                db, "INSERT INTO scores(leaderboard, player, score) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(leaderboard, player) DO UPDATE SET score = max(score, excluded.score)");
            upsert.Bind(1, leaderboardId).Bind(2, player).Bind(3, score);
            success = upsert.Run();
            if (!success)
                engine::Log::Error("[LocalGameService.ReportScore] Score not kept: " + upsert.Error());
        }
        completions.Post([callback = std::move(callback), success] { callback(success); });
    });
}

void LocalGameService::ShowLeaderboard(const std::string& leaderboardId)
{
    if (!SignalShowLeaderboard.HasListeners())
        engine::Log::Warning("[LocalGameService.ShowLeaderboard] No leaderboard view to show " +
                             leaderboardId);
    SignalShowLeaderboard.Raise(leaderboardId);
}

void LocalGameService::LoadScores(const std::string& leaderboardId, int maxEntries, ScoresCallback callback)
{
    CompletionQueue& completions = m_completions;
    m_store.Post(
        [&completions, leaderboardId, maxEntries, callback = std::move(callback)](sqlite3* db) mutable {
            std::vector<LeaderboardEntry> entries;
            SqlStatement select(db, "SELECT player, score FROM scores WHERE leaderboard = ?1 "
                                    "ORDER BY score DESC, player ASC LIMIT ?2");
            select.Bind(1, leaderboardId).Bind(2, std::int64_t{maxEntries});
            while (select.Step())
                entries.push_back({select.Text(0), select.Int64(1)});
            if (select.Failed())
            {
                engine::Log::Error("[LocalGameService.LoadScores] Cannot read " + leaderboardId + ": " +
                                   select.Error());
                entries.clear();
            }
            completions.Post(
                [callback = std::move(callback), entries = std::move(entries)] { callback(entries); });
        });
}

} // namespace platform
