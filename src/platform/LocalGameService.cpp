/*
 * Plays the part of a game service for one named player: it signs the player in, keeps the best
 * score per leaderboard in an SQLite table and reads ranked boards back. Initialise must come
 * before Authenticate, whose completion sets the flag that ReportScore and ServerAuthCode check.
 * Score jobs run on the store's worker and the request for a code on m_provider; their results
 * return through the completion queue. ReadBoard ranks what LoadScores delivers.
 */
#include "platform/LocalGameService.h"

#include "engine/core/Log.h"
#include "platform/CompletionQueue.h"
#include "platform/HttpClient.h"
#include "platform/SqlStatement.h"
#include "platform/SqliteStore.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <limits>
#include <optional>
#include <utility>

namespace platform
{
namespace
{
using Json = nlohmann::json;
// Shared by ServerAuthCode and AccountOf: both must build the same prefix, or one player would end
// up under two account names.
const char* const M_CODE_PREFIX = "local:";
// Connect and total time-outs for the provider, tighter than HttpClient's defaults of 2000 and
// 4000 ms.
constexpr std::chrono::milliseconds M_PROVIDER_CONNECT{1000};
constexpr std::chrono::milliseconds M_PROVIDER_ANSWER{3000};

// Decodes unpadded base64url; nullopt for anything else.
std::optional<std::string> _base64Url(const std::string& text)
{
    std::string bytes;
    unsigned int bits = 0;
    int count = 0;
    for (char c : text)
    {
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '-')
            value = 62;
        else if (c == '_')
            value = 63;
        else
            return std::nullopt;
        // Each character adds six bits at the low end, and count tells how many are not yet
        // written out. For "YWI", 24 and 22 make 12 bits: the top eight give 97 ('a') and four
        // stay. Then 8 makes ten bits, giving 98 ('b'), and the last two are dropped. Bits already
        // used drift upwards and are masked off by 0xff.
        bits = (bits << 6) | static_cast<unsigned int>(value);
        count += 6;
        if (count >= 8)
        {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xff);
        }
    }
    return bytes;
}

// The code the provider's answer carries; empty when there is none.
std::string _issuedCode(const HttpResponse& response)
{
    if (response.Status != 200)
        return {};
    // Parsing without exceptions turns a malformed body into a discarded value, which is no object
    // and so yields an empty code.
    const Json body = Json::parse(response.Body, nullptr, false);
    const auto code = body.is_object() ? body.find("code") : body.end();
    return code != body.end() && code->is_string() ? code->get<std::string>() : std::string();
}
} // namespace

LocalGameService::LocalGameService(SqliteStore& store, CompletionQueue& completions, std::string playerName,
                                   const FaultPlan& faults, std::string providerUrl)
    : m_store(store), m_completions(completions), m_playerName(std::move(playerName)),
      m_providerUrl(std::move(providerUrl)), m_faults(faults)
{
    // Posted from the constructor so that the table is there before any score job of this object.
    // The primary key allows one row per player and leaderboard, and the upsert in ReportScore
    // needs it for its conflict clause.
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
    // The first configuration stays; a later call changes nothing.
    if (m_initialised)
        return;
    m_initialised = true;
    m_config = config;
}

LocalGameService::~LocalGameService() = default;

void LocalGameService::Authenticate(DoneCallback callback)
{
    bool success = false;
    if (!m_initialised)
        engine::Log::Warning("[LocalGameService.Authenticate] Not initialised");
    else if (m_faults.For(RequestKind::AUTHENTICATE) == Fault::NONE)
        success = !m_playerName.empty();
    // Without a provider, or once the attempt has failed, the outcome is known here. The flag
    // still changes only when the completion runs, so it turns together with the callback.
    if (!success || m_providerUrl.empty())
    {
        m_completions.Post([authenticated = m_authenticated, success, callback = std::move(callback)] {
            *authenticated = success;
            callback(success);
        });
        return;
    }
    // Behind any earlier request, which has its answer within its time-outs.
    m_provider.Post([&completions = m_completions, url = m_providerUrl, player = m_playerName,
                     authenticated = m_authenticated, code = m_code,
                     callback = std::move(callback)]() mutable {
        // Made inside the job, so the client is used on one thread only and lives for a single
        // request.
        HttpClient provider(url, M_PROVIDER_CONNECT, M_PROVIDER_ANSWER);
        const HttpResponse response = provider.Send("POST", "/v1/code", Json{{"player", player}}.dump(), {});
        std::string issued = _issuedCode(response);
        if (issued.empty())
            engine::Log::Warning(
                "[LocalGameService.Authenticate] The identity provider at " + url + " gave no code: " +
                (response.Status == 0 ? response.Error : "status " + std::to_string(response.Status)));
        // Flag and code are set before the callback, which may therefore call ServerAuthCode at
        // once. A failed attempt also clears the code of an earlier one.
        completions.Post([authenticated, code, issued = std::move(issued), callback = std::move(callback)] {
            *authenticated = !issued.empty();
            *code = issued;
            callback(!issued.empty());
        });
    });
}

std::string LocalGameService::ServerAuthCode() const
{
    if (!*m_authenticated || !m_config.RequestServerAuthCode)
        return {};
    // Without a provider the player "Ann" gets "local:Ann"; otherwise it is the code last issued.
    return m_providerUrl.empty() ? M_CODE_PREFIX + m_playerName : *m_code;
}

// Maps a code to an account name. A code of three dot-separated parts is read as a token whose
// middle part is base64url JSON: a "sub" of "Ann" gives "local:Ann", the same account as the plain
// code "local:Ann". Whatever does not fit this shape comes back unchanged.
std::string LocalGameService::AccountOf(const std::string& code)
{
    const std::size_t first = code.find('.');
    // A missing first dot carries npos on to second, so the next test covers no dot, one dot and
    // more than two.
    const std::size_t second = first == std::string::npos ? first : code.find('.', first + 1);
    if (second == std::string::npos || code.find('.', second + 1) != std::string::npos)
        return code;
    const std::optional<std::string> payload = _base64Url(code.substr(first + 1, second - first - 1));
    const Json claims = payload ? Json::parse(*payload, nullptr, false) : Json();
    const auto subject = claims.is_object() ? claims.find("sub") : claims.end();
    // The end test must come first, since subject may be read only when "sub" was found.
    if (subject == claims.end() || !subject->is_string() || subject->get<std::string>().empty())
        return code;
    return M_CODE_PREFIX + subject->get<std::string>();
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
    // The fault is drawn here, on the caller's thread, and the job carries the result along.
    const Fault injected = m_faults.For(RequestKind::REPORT_SCORE);
    m_store.Post([&completions, leaderboardId, player = m_playerName, score, injected,
                  callback = std::move(callback)](sqlite3* db) mutable {
        bool success = false;
        if (injected == Fault::NONE)
        {
            // Keeps the better score: with 120 stored, a report of 90 leaves 120 and still counts
            // as a success.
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
            // ReadBoard relies on the descending order to find ties between neighbours; the name
            // settles the order among equal scores.
            SqlStatement select(db, "SELECT player, score FROM scores WHERE leaderboard = ?1 "
                                    "ORDER BY score DESC, player ASC LIMIT ?2");
            select.Bind(1, leaderboardId).Bind(2, std::int64_t{maxEntries});
            while (select.Step())
                entries.push_back({select.Text(0), select.Int64(1)});
            // Step also ends the loop on an error. The rows read so far are then dropped, so the
            // callback gets an empty list, just as for an empty board, and not a partial one.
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

void LocalGameService::ReadBoard(const std::string& leaderboardId, int maxPlaces, PageCallback callback)
{
    // A desktop keeps a handful of accounts: the whole board is read to find the own place.
    LoadScores(leaderboardId, std::numeric_limits<int>::max(),
               [player = m_playerName, maxPlaces,
                callback = std::move(callback)](const std::vector<LeaderboardEntry>& entries) {
                   BoardPage page;
                   std::int64_t rank = 0;
                   for (std::size_t i = 0; i < entries.size(); ++i)
                   {
                       // Equal scores share a rank and the next lower score skips ahead: 50, 40,
                       // 40, 30 rank 1, 2, 2, 4.
                       if (i == 0 || entries[i].Score != entries[i - 1].Score)
                           rank = static_cast<std::int64_t>(i) + 1;
                       const BoardPlace place{rank, entries[i].PlayerName, entries[i].Score,
                                              !player.empty() && entries[i].PlayerName == player};
                       // The loop runs on after Top is full, so the own place is found even below
                       // maxPlaces. An empty player name matches no row.
                       if (place.Own)
                           page.Own = place;
                       // Compared as int, so that a maxPlaces of zero or less leaves Top empty; a
                       // negative value compared as unsigned would let every row in.
                       if (static_cast<int>(page.Top.size()) < maxPlaces)
                           page.Top.push_back(place);
                   }
                   callback(page);
               });
}

} // namespace platform
