/*
 * Answers the game's requests about runs, rewards and boards with a status, a JSON body and a
 * problem text that stays empty on success. A submitted run has its body checked, its recording
 * decoded and judged by the verifier, and its level, seed and time taken from the verdict, not
 * from the request; the store's outcome then picks the answer. Reward claims go to the store
 * without a verifier, and board reads just shape what the store returns. Days are counted from
 * 1970-01-01 in arithmetic and written YYYY-MM-DD towards the client, the verifier and the store.
 */
#include "server/RunDesk.h"

#include "server/NodePath.h"

#include <chrono>
#include <cstdio>

namespace cloud
{
namespace
{
using Json = nlohmann::json;

// The reason is a fixed word a client can branch on, while the detail is a sentence for people;
// the body carries both.
DeskAnswer _refusal(int status, const std::string& reason, const std::string& detail)
{
    return {status,
            {{"error", "refused: " + detail}, {"reason", reason}, {"detail", detail}},
            reason + ": " + detail};
}

// For a status other than OK: UNAVAILABLE becomes 503, which invites a retry, and the rest becomes
// 500. The database's own message goes into the problem text and not into the body.
DeskAnswer _stored(PgStatus status, const std::string& error)
{
    if (status == PgStatus::UNAVAILABLE)
        return {503, {{"error", "database unavailable"}}, "database unavailable: " + error};
    return {500, {{"error", "internal error"}}, "database error: " + error};
}

int _hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two digits make one byte, the high one first: "4f" gives 4 * 16 + 15 = 79. An odd length or a
// foreign character returns false, and bytes may then be partly filled. Empty text decodes to no
// bytes and returns true.
bool _fromHex(const std::string& hex, std::string& bytes)
{
    if (hex.size() % 2 != 0)
        return false;
    bytes.resize(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        const int high = _hexDigit(hex[2 * i]), low = _hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<char>(high * 16 + low);
    }
    return true;
}

Json _dailyPlace(const DailyPlace& place)
{
    return {{"rank", place.Rank},
            {"displayName", place.DisplayName},
            {"gameTime", place.GameTime},
            {"own", place.Own}};
}

Json _place(const LeaderboardPlace& place)
{
    return {{"rank", place.Rank},
            {"displayName", place.DisplayName},
            {"levelsWon", place.LevelsWon},
            {"own", place.Own}};
}
} // namespace

// Returns the answer to send when the run cannot be taken, or nullopt when it is a verified win;
// verdict may be relied on only in the latter case. An empty day is what Submit passes for a run
// that belongs to no daily field.
std::optional<DeskAnswer> RunDesk::_verifyWin(const std::string& hex, const std::string& day,
                                             const char* lossDetail, Json& verdict)
{
    // Measured on the hex text, two characters per byte, so an oversized recording is turned away
    // before memory is spent on decoding it.
    if (hex.size() > 2 * MAX_REPLAY_BYTES)
        return DeskAnswer{413,
                          {{"error", "a recording is at most " + std::to_string(MAX_REPLAY_BYTES) + " bytes"}},
                          "recording too large"};
    std::string recording;
    if (!_fromHex(hex, recording))
        return DeskAnswer{
            400, {{"error", "\"replay\" must be the recording's bytes in hex"}}, "recording not hex"};
    VerifierAnswer judged = m_verifier.Verify(recording, day);
    // No judgement was reached, so the run is neither accepted nor refused: 503 tells the client
    // to send the same run again.
    if (judged.What == VerifierAnswer::Kind::UNAVAILABLE)
        return DeskAnswer{503,
                          {{"error", "no verifier could judge the run now; send it again later"}},
                          "verifier unavailable: " + judged.Problem};
    verdict = std::move(judged.Verdict);
    // The second argument of value() stands in for an absent key, so a refusal without a reason
    // still gets one, and below, a verdict that does not say "won" counts as a loss.
    if (judged.What == VerifierAnswer::Kind::REFUSED)
        return _refusal(422, verdict.value("reason", "claim_not_reached"), verdict.value("detail", "refused"));
    if (!verdict.value("won", false))
        return _refusal(422, "not_a_win", lossDetail);
    return std::nullopt;
}

// The store recognises duplicates, and it is asked last, so a run sent again is verified again
// before it is answered as a duplicate.
DeskAnswer RunDesk::Submit(const std::string& userId, const Json& body)
{
    const auto clientId = body.find("clientId");
    const auto seq = body.find("seq");
    const auto replay = body.find("replay");
    const auto video = body.find("rewardedVideo");
    const auto taken = body.find("prizeTaken");
    // The order of the tests matters: each member is compared with end() before it is
    // dereferenced, and its type is checked before get reads it. A body that is not an object
    // finds no members and fails here too. A seq from 2^63 up to 2^64 - 1 turns negative when read
    // as int64 and is refused by the same test as a negative one.
    if (clientId == body.end() || !clientId->is_string() ||
        !NodePath::CheckSegment(clientId->get<std::string>()).empty() || seq == body.end() ||
        !seq->is_number_integer() || seq->get<std::int64_t>() < 0 || replay == body.end() ||
        !replay->is_string() || (video != body.end() && !video->is_boolean()) ||
        (taken != body.end() && !taken->is_boolean()))
        return {
            400,
            {{"error", "a run needs \"clientId\", \"seq\" (an integer >= 0), \"replay\" (hex) and may say "
                       "\"rewardedVideo\" and \"prizeTaken\" (true or false)"}},
            "bad run body"};
    Json verdict;
    if (std::optional<DeskAnswer> refused =
            _verifyWin(replay->get_ref<const std::string&>(), {}, "the run verified is a loss: only wins are taken",
                       verdict))
        return std::move(*refused);
    const auto level = verdict.find("level");
    const auto seed = verdict.find("seed");
    // The lack is in the verdict and not in the client's run, so the answer is a 503 to retry, not
    // a refusal.
    if (level == verdict.end() || !level->is_number_integer() || seed == verdict.end() || !seed->is_string())
        return {503,
                {{"error", "no verifier could judge the run now; send it again later"}},
                "verifier unavailable: its verdict names no level or seed"};

    VerifiedWin win;
    win.UserId = userId;
    win.ClientId = clientId->get<std::string>();
    win.Seq = seq->get<std::int64_t>();
    win.Level = level->get<int>();
    win.Seed = seed->get<std::string>();
    // The time is optional for this kind of run and falls back to 0; SubmitDaily insists on it.
    win.GameTime = verdict.value("gameTime", 0.0);
    // The win screen's prize: the plain one, tripled by a video, or none when the run ended
    // before the player took it (the level still counts).
    const bool prizeTaken = taken == body.end() || taken->get<bool>();
    // prizeTaken is tested first: false gives 0 gold even with rewardedVideo true. With both
    // members absent, the prize counts as taken without a video and pays WIN_GOLD.
    win.Gold = !prizeTaken ? 0 : video != body.end() && video->get<bool>() ? WIN_GOLD_WITH_VIDEO : WIN_GOLD;
    const Stored<RunOutcome> accepted = m_runs.Accept(win);
    if (accepted.Status != PgStatus::OK)
        return _stored(accepted.Status, accepted.Error);
    // Only APPLIED leaves the switch. A duplicate gets 200, so a client whose first answer was
    // lost can stop resending, and "applied": false tells it that this request changed nothing.
    switch (accepted.Value)
    {
    case RunOutcome::APPLIED:
        break;
    case RunOutcome::DUPLICATE:
        return {200, {{"applied", false}, {"duplicate", true}}, {}};
    case RunOutcome::OTHER_LEVEL:
        return _refusal(409, "other_level",
                        "the run is of level " + std::to_string(win.Level) +
                            ", not the level the record is at");
    case RunOutcome::SEED_USED:
        return _refusal(409, "seed_used", "this run was taken already");
    }
    // The run is already stored at this point, so a failed read must not turn the answer into an
    // error: it stays 200 and merely lacks "currLevel" and "gold".
    const Stored<std::vector<NodeLeaf>> earned = m_runs.EarnedLeaves(userId);
    Json answer = {{"applied", true}, {"level", win.Level}};
    if (earned.Status == PgStatus::OK)
    {
        const EarnedValues values = EarnedFields::FromLeaves("users/" + userId, earned.Value);
        answer["currLevel"] = values.CurrLevel;
        answer["gold"] = values.Gold;
    }
    return {200, std::move(answer), {}};
}

// Gives the days since 1970-01-01, so "1970-02-01" is 31, or nullopt for text that is not exactly
// a real date in that form.
std::optional<std::int64_t> RunDesk::ParseDay(const std::string& text)
{
    // The length is tested first, which keeps the fixed positions read here and below inside the
    // text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // Must run before stoul, which would throw on text without digits and would accept leading
    // blanks or a sign.
    for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[at] < '0' || text[at] > '9')
            return std::nullopt;
    const auto number = [&text](std::size_t at, std::size_t digits) {
        return static_cast<unsigned>(std::stoul(text.substr(at, digits)));
    };
    const int year = static_cast<int>(number(0, 4));
    const unsigned month = number(5, 2), day = number(8, 2);
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    // ok() refuses days the calendar lacks, such as 2023-02-29, and the year bound keeps the count
    // from going below 0.
    if (year < 1970 || !date.ok())
        return std::nullopt;
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

// The inverse of ParseDay: 31 gives "1970-02-01". Zero padding keeps the text in the one form
// ParseDay accepts.
std::string RunDesk::DayText(std::int64_t day)
{
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    char text[16];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// The system clock counts from 1970 in UTC, so the day changes at midnight UTC, whatever the
// server's time zone.
std::int64_t RunDesk::Today()
{
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()).time_since_epoch().count();
}

// Works like Submit, but the client also names the day. The caller passes today in, so both limits
// below are measured against the same day.
DeskAnswer RunDesk::SubmitDaily(const std::string& userId, const Json& body, std::int64_t today)
{
    const auto clientId = body.find("clientId");
    const auto seq = body.find("seq");
    const auto replay = body.find("replay");
    const auto dayMember = body.find("day");
    if (clientId == body.end() || !clientId->is_string() ||
        !NodePath::CheckSegment(clientId->get<std::string>()).empty() || seq == body.end() ||
        !seq->is_number_integer() || seq->get<std::int64_t>() < 0 || replay == body.end() ||
        !replay->is_string() || dayMember == body.end() || !dayMember->is_string())
        return {400,
                {{"error", "a daily run needs \"clientId\", \"seq\" (an integer >= 0), \"replay\" (hex) and "
                           "\"day\" (YYYY-MM-DD)"}},
                "bad daily run body"};
    const std::optional<std::int64_t> day = ParseDay(dayMember->get<std::string>());
    if (!day)
        return {400, {{"error", "\"day\" must be a date written YYYY-MM-DD"}}, "bad daily run day"};
    const std::string dayText = DayText(*day);
    // Both ends are included: today and the day exactly DAILY_DAYS_OPEN before it are accepted.
    // These cheap tests come before the verifier is asked to play the run.
    if (*day > today)
        return _refusal(422, "future_day", "the daily field of " + dayText + " has not begun (UTC)");
    if (*day < today - DAILY_DAYS_OPEN)
        return _refusal(422, "day_closed",
                        "the board of " + dayText + " closed " + std::to_string(DAILY_DAYS_OPEN) +
                            " days after its day");
    // The day, checked and written afresh, names the field: the verifier plays the run as
    // that day's and refuses one of another day's seed or level.
    Json verdict;
    if (std::optional<DeskAnswer> refused =
            _verifyWin(replay->get_ref<const std::string&>(), dayText,
                       "the daily run verified is a loss: only wins have a time", verdict))
        return std::move(*refused);
    const auto seed = verdict.find("seed");
    const auto gameTime = verdict.find("gameTime");
    // The time is stored as the run's result, so a verdict without one cannot be used. A whole
    // number is accepted as well as a fraction.
    if (seed == verdict.end() || !seed->is_string() || gameTime == verdict.end() || !gameTime->is_number())
        return {503,
                {{"error", "no verifier could judge the run now; send it again later"}},
                "verifier unavailable: its verdict names no seed or time"};

    VerifiedDailyRun run;
    run.UserId = userId;
    run.ClientId = clientId->get<std::string>();
    run.Seq = seq->get<std::int64_t>();
    run.Day = dayText;
    run.Seed = seed->get<std::string>();
    run.GameTime = gameTime->get<double>();
    const Stored<DailyOutcome> accepted = m_daily.Accept(run);
    if (accepted.Status != PgStatus::OK)
        return _stored(accepted.Status, accepted.Error);
    // A repeat the store recognises as the same request gets 200, while another run for a day the
    // player has already finished gets 409.
    switch (accepted.Value)
    {
    case DailyOutcome::APPLIED:
        break;
    case DailyOutcome::DUPLICATE:
        return {200, {{"applied", false}, {"duplicate", true}}, {}};
    case DailyOutcome::DAILY_DONE:
        return _refusal(409, "daily_done", "the player's run of " + dayText + " is on its board already");
    }
    return {200, {{"applied", true}, {"day", dayText}, {"gameTime", run.GameTime}}, {}};
}

DeskAnswer RunDesk::ReadDailyBoard(const std::string& userId, const std::string& dayText, std::int64_t today)
{
    // An empty text asks for today's board. DAILY_DAYS_OPEN is not applied here, so a board can
    // still be read after it has closed to new runs.
    const std::optional<std::int64_t> day =
        dayText.empty() ? std::optional<std::int64_t>(today) : ParseDay(dayText);
    if (!day)
        return {400, {{"error", "\"day\" must be a date written YYYY-MM-DD"}}, "bad board day"};
    const std::string text = DayText(*day);
    const Stored<DailyBoard> board = m_daily.Read(text, userId);
    if (board.Status != PgStatus::OK)
        return _stored(board.Status, board.Error);
    Json top = Json::array();
    for (const DailyPlace& place : board.Value.Top)
        top.push_back(_dailyPlace(place));
    // "own" is null when the store returns no place for the player, so the member is present in
    // either case.
    return {200,
            {{"day", text},
             {"top", std::move(top)},
             {"own", board.Value.OwnPlace ? _dailyPlace(*board.Value.OwnPlace) : Json()}},
            {}};
}

// Nothing here proves that a video was watched; what bounds the claim is the daily limit handed to
// the store. The body cannot name an amount: the gold is the server's constant.
DeskAnswer RunDesk::ClaimReward(const std::string& userId, const Json& body)
{
    const auto clientId = body.find("clientId");
    const auto seq = body.find("seq");
    const auto kind = body.find("kind");
    // The same guarded order as in Submit, with one more condition: a kind other than SHOP_VIDEO
    // is a bad body, so the store is never asked about it.
    if (clientId == body.end() || !clientId->is_string() ||
        !NodePath::CheckSegment(clientId->get<std::string>()).empty() || seq == body.end() ||
        !seq->is_number_integer() || seq->get<std::int64_t>() < 0 || kind == body.end() ||
        !kind->is_string() || kind->get<std::string>() != SHOP_VIDEO)
        return {400,
                {{"error",
                  "a reward needs \"clientId\", \"seq\" (an integer >= 0) and \"kind\": \"shop_video\""}},
                "bad reward body"};
    const Stored<RewardOutcome> accepted =
        m_runs.AcceptReward(userId, clientId->get<std::string>(), seq->get<std::int64_t>(), SHOP_VIDEO,
                            SHOP_VIDEO_GOLD, m_shopVideosPerDay);
    if (accepted.Status != PgStatus::OK)
        return _stored(accepted.Status, accepted.Error);
    // A duplicate is answered as done, not as a refusal, so resending a claim that was already
    // paid does not look like hitting the limit.
    switch (accepted.Value)
    {
    case RewardOutcome::APPLIED:
        break;
    case RewardOutcome::DUPLICATE:
        return {200, {{"applied", false}, {"duplicate", true}}, {}};
    case RewardOutcome::DAILY_LIMIT:
        return _refusal(422, "daily_limit",
                        "the shop's videos of today (" + std::to_string(m_shopVideosPerDay) +
                            ") are paid already");
    }
    Json answer = {{"applied", true}};
    // As in Submit, the reward is already booked, so a failed read leaves "gold" out and the
    // answer stays 200.
    if (const Stored<std::vector<NodeLeaf>> earned = m_runs.EarnedLeaves(userId);
        earned.Status == PgStatus::OK)
        answer["gold"] = EarnedFields::FromLeaves("users/" + userId, earned.Value).Gold;
    return {200, std::move(answer), {}};
}

// Shaped like the daily board's answer: the places keep the store's order, and "own" is null for a
// player without a place.
DeskAnswer RunDesk::ReadLeaderboard(const std::string& userId)
{
    const Stored<Leaderboard> board = m_runs.Read(userId);
    if (board.Status != PgStatus::OK)
        return _stored(board.Status, board.Error);
    Json top = Json::array();
    for (const LeaderboardPlace& place : board.Value.Top)
        top.push_back(_place(place));
    return {200,
            {{"top", std::move(top)}, {"own", board.Value.OwnPlace ? _place(*board.Value.OwnPlace) : Json()}},
            {}};
}

} // namespace cloud
