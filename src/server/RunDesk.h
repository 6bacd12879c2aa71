// The service's answers about runs: a won level sent with its recording (POST /v1/runs)
// is taken into the player's record only when the verifier has played it to its claim,
// and the leaderboard of levels won is read (GET /v1/leaderboard).
//
// A run's body: {"clientId": the install's, "seq": its next write number, "replay": the
// recording's bytes in hex, "rewardedVideo": whether the win's video was watched}. The
// answers: 200 {"applied":true,"currLevel":..,"gold":..} or {"applied":false,
// "duplicate":true}; 422 {"error":..,"reason":..,"detail":..} for a run refused, with the
// verifier's reason (damaged, other_version, other_difficulty, too_fast,
// claim_not_reached) or not_a_win; 409 with reason other_level or seed_used; 503 when no
// verifier could judge it (the game sends it again later).
//
// A daily field's ranked run (POST /v1/runs/daily) has the same body with "day":
// "YYYY-MM-DD" and no prize: the verifier plays it as that day's field (the day names its
// seed and level; a run of another day's field is refused other_day) and its time goes on
// the day's board, a player's first verified run of a day only (409 daily_done after it).
// A day is taken from its start until DAILY_DAYS_OPEN days after it (422 future_day,
// day_closed), so that a run played offline still ranks when it reaches the service. A
// day's board is read with GET /v1/leaderboard/daily?day=YYYY-MM-DD (today without it).
// A shop reward (POST /v1/rewards): {"clientId", "seq", "kind": "shop_video"} pays the
// shop video's gold, at most a number a day: 200 {"applied":true,"gold":..} or
// {"applied":false,"duplicate":true}; 422 with reason daily_limit once the day's are paid.
#pragma once

#include "server/DailyStore.h"
#include "server/RunStore.h"
#include "server/RunVerifier.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace cloud
{

struct DeskAnswer
{
    int Status = 500;
    nlohmann::json Body;
    std::string Reason; // for the service's log line, when refused
};

class RunDesk
{
public:
    // Recordings past this are refused unread: an hour of busy play is well below it.
    static constexpr std::size_t MAX_REPLAY_BYTES = 64 * 1024;
    // The shop's rules for a won level's gold: this, or the video's when it was watched.
    static constexpr std::int64_t WIN_GOLD = 100;
    static constexpr std::int64_t WIN_GOLD_WITH_VIDEO = 300;

    // Days after its own that a day's board still takes runs.
    static constexpr std::int64_t DAILY_DAYS_OPEN = 7;
    // The shop's video reward, as the game pays it.
    static constexpr const char* SHOP_VIDEO = "shop_video";
    static constexpr std::int64_t SHOP_VIDEO_GOLD = 100;

    // shopVideosPerDay: the shop videos paid per player and UTC day.
    RunDesk(RunVerifier& verifier, RunStore& runs, DailyStore& daily, int shopVideosPerDay)
        : m_verifier(verifier), m_runs(runs), m_daily(daily), m_shopVideosPerDay(shopVideosPerDay)
    {}

    DeskAnswer Submit(const std::string& userId, const nlohmann::json& body);
    DeskAnswer ClaimReward(const std::string& userId, const nlohmann::json& body);
    DeskAnswer ReadLeaderboard(const std::string& userId);
    // today: the service's UTC day, in days since 1970.
    DeskAnswer SubmitDaily(const std::string& userId, const nlohmann::json& body, std::int64_t today);
    // day: the query's "YYYY-MM-DD", or empty for today.
    DeskAnswer ReadDailyBoard(const std::string& userId, const std::string& day, std::int64_t today);

    // Days since 1970 of a "YYYY-MM-DD" (a real date from 1970 to 9999); none otherwise.
    static std::optional<std::int64_t> ParseDay(const std::string& text);
    static std::string DayText(std::int64_t day);
    // The UTC day it is now.
    static std::int64_t Today();

private:
    // The recording (hex) played by a verifier, as the day's field when day is given: the
    // answer to send when it is no verified win (lossDetail: what a loss is told), else
    // nothing, with the verifier's verdict.
    std::optional<DeskAnswer> _verifyWin(const std::string& hex, const std::string& day, const char* lossDetail,
                                         nlohmann::json& verdict);
    RunVerifier& m_verifier;
    RunStore& m_runs;
    DailyStore& m_daily;
    int m_shopVideosPerDay;
};

} // namespace cloud
