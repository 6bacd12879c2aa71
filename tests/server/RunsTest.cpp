// Runs sent with their recordings to the real service, judged by the real verifier: a
// recording tampered with is refused with a reason the game can show, the stored level
// and gold rise only with verified wins (a direct write of them is refused), and a player
// who wins three levels ends with the record the game has and a place on the leaderboard;
// a daily field's run ranks on its day's board only as that day's field played to its time.
#include "support/CloudCalls.h"
#include "support/SharedCloud.h"
#include "support/ShellCommand.h"
#include "support/WonRuns.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <unistd.h>

namespace
{
using namespace cloudtest;
using Json = nlohmann::json;
namespace fs = std::filesystem;

const fs::path& _folder()
{
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("starhaul-runs-test-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    return folder;
}

int _system(const std::string& command)
{
    return std::system(
        ("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + command + " >/dev/null 2>&1").c_str());
}

std::string _tampered(const std::string& bytes, const std::string& edit)
{
    const fs::path in = _folder() / "honest.shr", out = _folder() / ("tampered-" + edit + ".shr");
    std::ofstream(in, std::ios::binary) << bytes;
    if (_system(std::string(STARHAUL_TAMPER) + " " + in.string() + " " + out.string() + " " + edit) != 0)
        return {};
    return ReadFileBytes(out);
}

Answer _submit(httplib::Client& client, const Session& player, const std::string& recording, std::int64_t seq,
               bool video = false)
{
    return SubmitRun(client, player, recording, seq, "install-1", video);
}

Answer _leaderboard(httplib::Client& client, const Session& player)
{
    return ToAnswer(client.Get("/v1/leaderboard", {{"Authorization", "Bearer " + player.AccessToken}}));
}

class Runs : public SharedCloudTest
{
protected:
    void SetUp() override
    {
        SharedCloudTest::SetUp();
        if (IsSkipped())
            return;
        m_service = std::make_unique<CloudProcess>(Cluster(), CloudProcess::Settings{.More = More()});
        ASSERT_TRUE(m_service->Start()) << m_service->Error();
        m_client = m_service->Client();
        m_client->set_read_timeout(30);
    }
    virtual Json More() const { return {{"Verifier", STARHAUL_VERIFY}, {"VerifierWorkers", 2}}; }

    Json Record(const Session& player)
    {
        return Read(*m_client, player.AccessToken, "users/" + player.UserId).Body["value"];
    }

    std::unique_ptr<CloudProcess> m_service;
    std::unique_ptr<httplib::Client> m_client;
};

TEST_F(Runs, ATamperedRecordingIsRefusedWithTheVerifiersReasonAndChangesNothing)
{
    const Session player = SignUp(*m_client, NewDeviceSecret());
    const std::string& honest = WonRecording(0);
    ASSERT_FALSE(honest.empty());
    std::string flipped = honest;
    flipped[flipped.size() / 2] ^= 0x04;
    const struct
    {
        const char* Edit;
        const char* Reason;
    } cases[] = {
        {"steer", "claim_not_reached"}, {"cut", "claim_not_reached"},   {"seed", "claim_not_reached"},
        {"version", "other_version"},   {"boxes", "claim_not_reached"}, {"quicker", "claim_not_reached"},
        {"instant", "too_fast"},
    };
    std::int64_t seq = 0;
    for (const auto& c : cases)
    {
        const std::string recording = _tampered(honest, c.Edit);
        ASSERT_FALSE(recording.empty()) << c.Edit;
        const Answer answer = _submit(*m_client, player, recording, ++seq);
        EXPECT_EQ(answer.Status, 422) << c.Edit << ": " << answer.Body;
        EXPECT_EQ(answer.Body.value("reason", ""), c.Reason) << c.Edit << ": " << answer.Body;
        EXPECT_FALSE(answer.Body.value("detail", "").empty()) << c.Edit;
    }
    const Answer damaged = _submit(*m_client, player, flipped, ++seq);
    EXPECT_EQ(damaged.Status, 422);
    EXPECT_EQ(damaged.Body.value("reason", ""), "damaged") << damaged.Body;
    EXPECT_EQ(Record(player), nullptr);
    EXPECT_EQ(_leaderboard(*m_client, player).Body["own"], nullptr);

    // The honest recording of the same level then counts.
    const Answer won = _submit(*m_client, player, honest, ++seq);
    EXPECT_EQ(won.Status, 200) << won.Body;
    EXPECT_EQ(Record(player), (Json{{"CurrLevel", 1}, {"Gold", 100}}));
}

TEST_F(Runs, TheStoredLevelAndGoldRiseOnlyWithVerifiedWins)
{
    const Session player = SignUp(*m_client, NewDeviceSecret());
    const std::string root = "users/" + player.UserId;
    std::int64_t seq = 0;
    const struct
    {
        const char* Case;
        std::string Path;
        Json Value;
        int Status;
    } writes[] = {
        {"a new player's record", root, {{"CurrLevel", 0}, {"Gold", 0}, {"Life", 0}}, 200},
        {"the level raised", root + "/CurrLevel", 1, 403},
        {"a whole record at level 179", root, {{"CurrLevel", 179}, {"Gold", 0}, {"Life", 0}}, 403},
        {"gold by the million", root + "/Gold", 1000000, 403},
        {"gold as a text", root + "/Gold", "9", 403},
        {"the level made an object", root + "/CurrLevel/x", 1, 403},
        {"the level made an object in a whole record", root, {{"CurrLevel", {{"x", 0}}}, {"Life", 0}}, 403},
        {"repair kits with no gold to buy them", root + "/Life", 5, 403},
        {"other fields", root + "/CurrItems", "cargo", 200},
    };
    for (const auto& w : writes)
    {
        const Answer answer = Write(*m_client, player.AccessToken, w.Path, w.Value, "install-1", ++seq);
        EXPECT_EQ(answer.Status, w.Status) << w.Case << ": " << answer.Body;
        if (w.Status == 403)
        {
            EXPECT_EQ(answer.Body.value("reason", ""), "earned_only") << w.Case;
        }
    }
    EXPECT_EQ(Record(player), (Json{{"CurrLevel", 0}, {"Gold", 0}, {"Life", 0}, {"CurrItems", "cargo"}}));

    // A win of a level the record is not at, then the right one; the same run again, and
    // the next level's win relabelled as the one after it (levels of one difficulty play
    // alike), are refused; a retried write number changes nothing.
    EXPECT_EQ(_submit(*m_client, player, WonRecording(1), ++seq).Body.value("reason", ""), "other_level");
    EXPECT_EQ(_submit(*m_client, player, WonRecording(0), ++seq, true).Body.value("applied", false), true);
    EXPECT_EQ(_submit(*m_client, player, WonRecording(0), seq).Body.value("duplicate", false), true);
    EXPECT_EQ(_submit(*m_client, player, WonRecording(1), ++seq).Body.value("currLevel", 0), 2);
    EXPECT_EQ(_submit(*m_client, player, _tampered(WonRecording(1), "next-level"), ++seq).Body.value("reason", ""),
              "seed_used");
    EXPECT_EQ(Record(player), (Json{{"CurrLevel", 2}, {"Gold", 400}, {"Life", 0}, {"CurrItems", "cargo"}}));

    // Spending is the shop's: gold may fall by a direct write, not rise back.
    EXPECT_EQ(Write(*m_client, player.AccessToken, root + "/Gold", 150, "install-1", ++seq).Status, 200);
    EXPECT_EQ(Write(*m_client, player.AccessToken, root + "/Gold", 400, "install-1", ++seq).Status, 403);
    EXPECT_EQ(Read(*m_client, player.AccessToken, root + "/Gold").Body["value"], 150);
}

TEST_F(Runs, ThreeWinsMakeTheRecordTheGameHasAndAPlaceOnTheLeaderboard)
{
    const Session player = SignUp(*m_client, NewDeviceSecret());
    const Session rival = SignUp(*m_client, NewDeviceSecret());
    std::int64_t seq = 0;
    for (int level = 0; level < 3; ++level)
    {
        const Answer answer = _submit(*m_client, player, WonRecording(level), ++seq);
        ASSERT_EQ(answer.Status, 200) << "level " << level << ": " << answer.Body;
        EXPECT_EQ(answer.Body.value("currLevel", -1), level + 1);
    }
    ASSERT_EQ(_submit(*m_client, rival, WonRecording(0), 1).Status, 200);
    // What the game's own record holds after three wins paid without the video.
    EXPECT_EQ(Record(player), (Json{{"CurrLevel", 3}, {"Gold", 300}}));

    const Answer board = _leaderboard(*m_client, player);
    ASSERT_EQ(board.Status, 200) << board.Body;
    EXPECT_EQ(board.Body["own"].value("levelsWon", 0), 3);
    const std::int64_t rank = board.Body["own"].value("rank", 0);
    const Answer rivals = _leaderboard(*m_client, rival);
    EXPECT_GT(rivals.Body["own"].value("rank", 0), rank) << rivals.Body;
    EXPECT_LE(board.Body["top"].size(), 100u);
    bool listed = false;
    for (const Json& place : board.Body["top"])
        listed = listed || (place.value("own", false) && place.value("levelsWon", 0) == 3);
    EXPECT_TRUE(listed) << board.Body;
    // The leaderboard is read, never written.
    EXPECT_EQ(ToAnswer(m_client->Post("/v1/leaderboard", {{"Authorization", "Bearer " + player.AccessToken}},
                                      "{}", "application/json"))
                  .Status,
              405);
}

// The game itself against the service: a player signed in once plays the route offline
// (the service's address answers nothing), winning levels; once the service is reached
// again the queue drains, the recordings first verified, and the stored level is the game's.
TEST_F(Runs, LevelsWonOfflineAreVerifiedWhenTheServiceIsReachedAndTheRecordIsTheGames)
{
    const fs::path data = _folder() / "offline-player";
    fs::create_directories(data);
    const auto pointAt = [&](int port) {
        std::ofstream(data / "platform.json")
            << Json{{"cloud", "http://127.0.0.1:" + std::to_string(port)}}.dump();
    };
    const std::string game = std::string(STARHAUL_GAME) + " --headless --data-dir " + data.string();
    pointAt(m_service->Port());
    ASSERT_EQ(_system(game + " --frames 300"), 0); // signs in
    pointAt(FreeLoopbackPort());
    ASSERT_EQ(_system(game + " --autopilot --frames 9000"), 0);
    const std::string printed = RunShellCommand(game + " --print-profile 2>/dev/null").Out;
    const Json profile = Json::parse(printed, nullptr, false);
    ASSERT_TRUE(profile.is_object()) << printed;
    const int won = profile.value("CurrLevel", 0);
    ASSERT_GE(won, 3) << printed;

    pointAt(m_service->Port());
    const Json credentials = Json::parse(ReadFileBytes(data / "cloudCredentials.json"), nullptr, false);
    const std::string userId = credentials.is_object() && credentials.contains("anonymous")
                                   ? credentials["anonymous"].value("userId", "")
                                   : "";
    ASSERT_FALSE(userId.empty()) << credentials;
    // The service's own view of the player: signed in again with the same device.
    const Session player = SignUp(*m_client, credentials.value("deviceSecret", ""));
    ASSERT_EQ(player.UserId, userId);
    // The queue drains as the player comes back: each start sends what is left. Verifying
    // takes real time, which headless frames hardly do, so on a busy machine one start may
    // end before every run is judged; the player simply starts again.
    Json record;
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    do
    {
        ASSERT_EQ(_system(game + " --frames 3000"), 0);
        record = Record(player);
    } while ((!record.is_object() || record.value("CurrLevel", -1) < won) && std::chrono::steady_clock::now() < giveUpAt);
    EXPECT_EQ(record.value("CurrLevel", -1), won) << record;
    // The wins' gold, tripled where the win screen's video was watched: the game's own.
    EXPECT_EQ(record.value("Gold", -1), profile.value("Gold", -2)) << record << " against " << profile;
    EXPECT_EQ(_leaderboard(*m_client, player).Body["own"].value("levelsWon", 0), won);
}

// A day's daily field as the game plays it (the autopilot flies it), recorded; whether it
// was won is kept beside it. Each day recorded once for the whole program.
struct DailyRecording
{
    std::string Bytes;
    bool Won = false;
};

const DailyRecording& _daily(const std::string& day)
{
    static std::map<std::string, DailyRecording> recordings;
    if (!recordings.count(day))
    {
        const fs::path data = _folder() / ("daily-" + day);
        const int played = _system(std::string(STARHAUL_GAME) + " --headless --daily " + day +
                                   " --autopilot --data-dir " + data.string() + " | grep -q ', won, '");
        recordings[day] = {ReadFileBytes(data / "replays" / "recent-1.shr"), played == 0};
    }
    return recordings[day];
}

std::string _dayText(std::int64_t day)
{
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    char text[16];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::int64_t _today()
{
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()).time_since_epoch().count();
}

// The latest day, from `from` back to the oldest a board still takes, whose field the
// autopilot wins; none when it wins none.
std::optional<std::int64_t> _wonDay(std::int64_t from)
{
    for (std::int64_t day = from; day >= _today() - 7; --day)
        if (_daily(_dayText(day)).Won)
            return day;
    return std::nullopt;
}

Answer _submitDaily(httplib::Client& client, const Session& player, const std::string& recording,
                    const std::string& day, std::int64_t seq)
{
    return ToAnswer(client.Post(
        "/v1/runs/daily", {{"Authorization", "Bearer " + player.AccessToken}},
        Json{{"clientId", "install-1"}, {"seq", seq}, {"replay", RecordingHex(recording)}, {"day", day}}.dump(),
        "application/json"));
}

Answer _dailyBoard(httplib::Client& client, const Session& player, const std::string& day)
{
    return ToAnswer(
        client.Get("/v1/leaderboard/daily?day=" + day, {{"Authorization", "Bearer " + player.AccessToken}}));
}

// A daily run ranks on its day's board only when the verifier plays it to its time on
// that day's field: another day's run, a run relabelled with another day, a quicker claim,
// a level of the route, a day to come or one whose board has closed are refused with a
// reason; a player has one run a day on the board, the first; the route's record is
// untouched.
TEST_F(Runs, ADailyRunRanksOnItsDaysBoardOnlyAsItsDaysFieldPlayedToItsTime)
{
    const std::optional<std::int64_t> won = _wonDay(_today());
    ASSERT_TRUE(won) << "the autopilot won none of the last days' fields";
    const std::string day = _dayText(*won);
    const std::string otherDay = _dayText(*won == _today() ? *won - 1 : *won + 1);
    const std::string& honest = _daily(day).Bytes;
    const std::string& other = _daily(otherDay).Bytes;
    ASSERT_FALSE(honest.empty());
    ASSERT_FALSE(other.empty());

    const Session player = SignUp(*m_client, NewDeviceSecret());
    const Session rival = SignUp(*m_client, NewDeviceSecret());
    const struct
    {
        const char* Case;
        std::string Recording;
        std::string Day;
        int Status;
        const char* Reason;
    } refused[] = {
        {"another day's field sent as this day's", other, day, 422, "other_day"},
        {"this day's field sent as another day's", honest, otherDay, 422, "other_day"},
        {"a quicker time claimed", _tampered(honest, "quicker"), day, 422, "claim_not_reached"},
        {"a level of the route", WonRecording(0), day, 422, "other_day"},
        {"a day to come", honest, _dayText(_today() + 1), 422, "future_day"},
        {"a day whose board has closed", honest, _dayText(_today() - 8), 422, "day_closed"},
        {"no such day", honest, "2027-02-30", 400, ""},
        {"a day not written YYYY-MM-DD", honest, "2027-01--2", 400, ""},
    };
    std::int64_t seq = 0;
    for (const auto& r : refused)
    {
        const Answer answer = _submitDaily(*m_client, player, r.Recording, r.Day, ++seq);
        EXPECT_EQ(answer.Status, r.Status) << r.Case << ": " << answer.Body;
        if (*r.Reason)
        {
            EXPECT_EQ(answer.Body.value("reason", ""), r.Reason) << r.Case << ": " << answer.Body;
            EXPECT_FALSE(answer.Body.value("detail", "").empty()) << r.Case;
        }
    }
    EXPECT_TRUE(_dailyBoard(*m_client, player, day).Body["top"].empty());

    // The honest run ranks, in the time the verifier played it to; the same number again
    // changes nothing, and a second run of the day is refused.
    const Answer ranked = _submitDaily(*m_client, player, honest, day, ++seq);
    ASSERT_EQ(ranked.Status, 200) << ranked.Body;
    const double time = ranked.Body.value("gameTime", 0.0);
    EXPECT_GT(time, 0.0);
    EXPECT_EQ(_submitDaily(*m_client, player, honest, day, seq).Body.value("duplicate", false), true);
    const Answer again = _submitDaily(*m_client, player, honest, day, ++seq);
    EXPECT_EQ(again.Status, 409) << again.Body;
    EXPECT_EQ(again.Body.value("reason", ""), "daily_done");

    const Answer board = _dailyBoard(*m_client, rival, day);
    ASSERT_EQ(board.Status, 200) << board.Body;
    EXPECT_EQ(board.Body.value("day", ""), day);
    ASSERT_EQ(board.Body["top"].size(), 1u) << board.Body;
    EXPECT_EQ(board.Body["top"][0].value("rank", 0), 1);
    EXPECT_DOUBLE_EQ(board.Body["top"][0].value("gameTime", 0.0), time);
    EXPECT_FALSE(board.Body["top"][0].value("own", true));
    EXPECT_EQ(board.Body["own"], nullptr) << "the rival has no run that day";
    EXPECT_EQ(_dailyBoard(*m_client, player, day).Body["own"].value("rank", 0), 1);
    EXPECT_TRUE(_dailyBoard(*m_client, player, otherDay).Body["top"].empty());
    EXPECT_EQ(_dailyBoard(*m_client, player, "yesterday").Status, 400);
    EXPECT_EQ(Record(player), nullptr) << "the daily field leaves the route's record alone";
}

// A run recorded on an earlier day, offline until now, still ranks on its own day's board.
TEST_F(Runs, ADailyRunOfAnEarlierDayRanksOnThatDaysBoardWhenItArrives)
{
    const std::optional<std::int64_t> won = _wonDay(_today() - 1);
    if (!won)
        GTEST_SKIP() << "the autopilot won none of the past week's fields";
    const std::string day = _dayText(*won);
    const Session player = SignUp(*m_client, NewDeviceSecret());
    const Answer ranked = _submitDaily(*m_client, player, _daily(day).Bytes, day, 1);
    ASSERT_EQ(ranked.Status, 200) << ranked.Body;
    EXPECT_EQ(ranked.Body.value("day", ""), day);
    EXPECT_EQ(_dailyBoard(*m_client, player, day).Body["own"].value("rank", 0), 1);
    EXPECT_EQ(_dailyBoard(*m_client, player, "").Body.value("day", ""), _dayText(_today()))
        << "today's by default";
}

// A verifier held to a memory it cannot run in gives no verdict: the run is neither taken
// nor refused (503, sent again later), and the record stays as it was.
class RunsWithAStarvedVerifier : public Runs
{
protected:
    Json More() const override { return {{"Verifier", STARHAUL_VERIFY}, {"VerifierMemoryMiB", 64}}; }
};

TEST_F(RunsWithAStarvedVerifier, ARunNoVerifierCouldJudgeIsNeitherTakenNorRefused)
{
    const Session player = SignUp(*m_client, NewDeviceSecret());
    const Answer answer = _submit(*m_client, player, WonRecording(0), 1);
    EXPECT_EQ(answer.Status, 503) << answer.Body;
    EXPECT_EQ(Record(player), nullptr);
    EXPECT_EQ(_submit(*m_client, player, WonRecording(0), 1).Status, 503); // its number is still free
}

} // namespace
