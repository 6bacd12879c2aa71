#include "platform/LocalGameService.h"

#include "engine/core/Log.h"
#include "platform/CompletionQueue.h"
#include "platform/HmacSha256.h"
#include "platform/SqlStatement.h"
#include "platform/SqliteStore.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace platform
{
namespace
{
const char* const M_CODE_PREFIX = "local:";

bool _isAll(const std::string& text, bool (*test)(char))
{
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}
} // namespace

LocalGameService::LocalGameService(SqliteStore& store, CompletionQueue& completions, std::string playerName,
                                   const FaultPlan& faults, std::string codeKey)
    : m_store(store), m_completions(completions), m_playerName(std::move(playerName)),
      m_codeKey(std::move(codeKey)), m_faults(faults)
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
    const std::string account = M_CODE_PREFIX + m_playerName;
    if (m_codeKey.empty())
        return account;
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string signedPart = account + ":" + std::to_string(now + CODE_LIFETIME_S);
    const std::string signature = HmacSha256Hex(m_codeKey, signedPart);
    if (signature.empty())
    {
        engine::Log::Error("[LocalGameService.ServerAuthCode] The code could not be signed");
        return {};
    }
    return signedPart + ":" + signature;
}

std::string LocalGameService::AccountOf(const std::string& code)
{
    const std::size_t signatureColon = code.rfind(':');
    const std::size_t expiryColon = signatureColon == std::string::npos || signatureColon == 0
                                        ? std::string::npos
                                        : code.rfind(':', signatureColon - 1);
    if (code.rfind(M_CODE_PREFIX, 0) != 0 || expiryColon == std::string::npos ||
        expiryColon < std::string(M_CODE_PREFIX).size())
        return code;
    const std::string expiry = code.substr(expiryColon + 1, signatureColon - expiryColon - 1);
    const std::string signature = code.substr(signatureColon + 1);
    const bool isSigned =
        signature.size() == 64 && _isAll(expiry, [](char c) { return c >= '0' && c <= '9'; }) &&
        _isAll(signature, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    return isSigned ? code.substr(0, expiryColon) : code;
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
