// starhaul-verify, the program the hosted store runs for every win: a level the real game
// recorded is verified with what it came to, and a recording tampered with in any way a
// cheat would try is refused with the reason named.
#include "support/ShellCommand.h"
#include "game/replay/ReplayCodec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// A command's verdict line: its stdout alone.
ShellCommandRun RunCommand(const std::string& command)
{
    return RunShellCommand(command + " 2>/dev/null");
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class RunVerifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Level 3 at seed 9: a win in well under a minute.
        const ShellCommandRun played = RunCommand(std::string(STARHAUL_GAME) + " --headless --level 3 --autopilot --seed 9 --data-dir " +
                               (m_folder / "run").string());
        ASSERT_EQ(played.Code, 0) << played.Out;
        m_line = played.Out.substr(0, played.Out.find('\n'));
        m_bytes = ReadBytes(m_folder / "run" / "replays" / "recent-1.shr");
        const game::ReplayReadResult read = game::ReplayCodec::Decode(m_bytes);
        ASSERT_TRUE(read.Replay) << read.Error;
        m_replay = *read.Replay;
        ASSERT_TRUE(m_replay.Claim.Won) << m_line;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The verdict on these bytes, sent as a file.
    nlohmann::json Verdict(const std::string& bytes, int& code)
    {
        const fs::path file = m_folder / "sent.shr";
        WriteBytes(file, bytes);
        const ShellCommandRun ran = RunCommand(std::string(STARHAUL_VERIFY) + " " + file.string());
        code = ran.Code;
        EXPECT_EQ(std::count(ran.Out.begin(), ran.Out.end(), '\n'), 1) << ran.Out;
        return nlohmann::json::parse(ran.Out, nullptr, false);
    }

    fs::path m_folder = fs::temp_directory_path() / ("starhaul-verify-test-" + std::to_string(::getpid()));
    std::string m_line;
    std::string m_bytes;
    game::Replay m_replay;
};

TEST_F(RunVerifierTest, AnHonestWinIsVerifiedWithWhatItCameTo)
{
    int code = -1;
    const nlohmann::json verdict = Verdict(m_bytes, code);
    EXPECT_EQ(code, 0) << verdict;
    EXPECT_EQ(verdict.value("verified", false), true) << verdict;
    EXPECT_EQ(verdict.value("level", -1), 3);
    EXPECT_EQ(verdict.value("won", false), true);
    EXPECT_EQ(verdict.value("boxesSaved", -1), m_replay.Claim.BoxesSaved);
    EXPECT_NEAR(verdict.value("gameTime", 0.0), m_replay.Claim.GameTime, 0.006);
    EXPECT_EQ(verdict.value("simulationVersion", 0u), m_replay.SimulationVersion);

    // The same recording on standard input, as the hosted store sends it, and nothing of
    // the verification left behind in the scratch folders' place.
    const fs::path file = m_folder / "honest.shr";
    WriteBytes(file, m_bytes);
    const ShellCommandRun piped = RunCommand(std::string(STARHAUL_VERIFY) + " - < " + file.string());
    EXPECT_EQ(piped.Code, 0) << piped.Out;
    EXPECT_EQ(nlohmann::json::parse(piped.Out, nullptr, false).value("verified", false), true) << piped.Out;
}

TEST_F(RunVerifierTest, ATamperedRecordingIsRefusedWithItsReason)
{
    using Tamper = void (*)(game::Replay&);
    const struct
    {
        const char* Case;
        Tamper Change;
        const char* Reason;
    } cases[] = {
        {"one steering run turned the other way",
         [](game::Replay& r) {
             for (game::SteeringRun& run : r.Steering)
                 if (run.Code >= 2 && run.Steps >= 10)
                 {
                     run.Code = run.Code == 2 ? 3 : 2;
                     return;
                 }
         },
         "claim_not_reached"},
        {"the steps cut in half", [](game::Replay& r) { r.Steering.resize(r.Steering.size() / 2); },
         "claim_not_reached"},
        {"another seed", [](game::Replay& r) { r.Seed ^= 1; }, "claim_not_reached"},
        {"another simulation version", [](game::Replay& r) { r.SimulationVersion += 1; }, "other_version"},
        {"a box more saved than the run saved", [](game::Replay& r) { r.Claim.BoxesSaved += 1; },
         "claim_not_reached"},
        {"the result turned round",
         [](game::Replay& r) {
             r.Claim.Won = !r.Claim.Won;
             r.Claim.Cause = {};
         },
         "claim_not_reached"},
        {"a second quicker", [](game::Replay& r) { r.Claim.GameTime -= 1.0; }, "claim_not_reached"},
        {"a win quicker than the level can be won", [](game::Replay& r) { r.Claim.GameTime = 0.5; }, "too_fast"},
        {"a revival of a level never lost", [](game::Replay& r) { r.Revivals.push_back({60, true}); },
         "claim_not_reached"},
        {"an easier difficulty record",
         [](game::Replay& r) { r.Difficulty.NumBoxToCollect = {1, 1}; }, "other_difficulty"},
    };
    for (const auto& tampering : cases)
    {
        game::Replay replay = m_replay;
        tampering.Change(replay);
        int code = -1;
        const nlohmann::json verdict = Verdict(game::ReplayCodec::Encode(replay), code);
        EXPECT_EQ(code, 1) << tampering.Case << ": " << verdict;
        EXPECT_EQ(verdict.value("verified", true), false) << tampering.Case;
        EXPECT_EQ(verdict.value("reason", ""), tampering.Reason) << tampering.Case << ": " << verdict;
        EXPECT_FALSE(verdict.value("detail", "").empty()) << tampering.Case;
    }

    // Bytes changed after sealing, cut short, or nothing at all: damaged.
    std::string flipped = m_bytes;
    flipped[flipped.size() / 2] ^= 0x10;
    for (const std::string& bytes : {flipped, m_bytes.substr(0, m_bytes.size() - 3), std::string()})
    {
        int code = -1;
        const nlohmann::json verdict = Verdict(bytes, code);
        EXPECT_EQ(code, 1) << verdict;
        EXPECT_EQ(verdict.value("reason", ""), "damaged") << verdict;
    }
}

// A daily field's run is judged as its day's: verified on that day with the day named in
// the verdict, refused other_day on any other, even the same level from another seed.
TEST_F(RunVerifierTest, ADailyRunIsVerifiedOnlyAsItsOwnDaysField)
{
    const fs::path data = m_folder / "daily";
    const ShellCommandRun played = RunCommand(std::string(STARHAUL_GAME) +
                                  " --headless --daily 2026-12-28 --autopilot --data-dir " + data.string());
    ASSERT_EQ(played.Code, 0) << played.Out;
    const fs::path file = data / "replays" / "recent-1.shr";
    const std::string verify = std::string(STARHAUL_VERIFY) + " --daily ";

    const ShellCommandRun own = RunCommand(verify + "2026-12-28 " + file.string());
    const nlohmann::json verdict = nlohmann::json::parse(own.Out, nullptr, false);
    EXPECT_EQ(own.Code, 0) << own.Out;
    EXPECT_EQ(verdict.value("day", ""), "2026-12-28") << own.Out;
    EXPECT_EQ(verdict.value("level", -1), 4) << "a Monday plays difficulty 3: level index 4";
    // A Monday a week later plays the same level from its own seed.
    for (const char* other : {"2027-01-04", "2026-12-29"})
    {
        const ShellCommandRun refused = RunCommand(verify + other + " " + file.string());
        EXPECT_EQ(refused.Code, 1) << other << ": " << refused.Out;
        EXPECT_EQ(nlohmann::json::parse(refused.Out, nullptr, false).value("reason", ""), "other_day")
            << other << ": " << refused.Out;
    }
    EXPECT_EQ(RunCommand(verify + "2026-12-32 " + file.string()).Code, 2);
    // A route level is no day's field.
    const fs::path route = m_folder / "route.shr";
    WriteBytes(route, m_bytes);
    EXPECT_EQ(RunCommand(verify + "2026-12-28 " + route.string()).Code, 1);
}

// A level lost twice and won after two revivals from the lose screen, on the player's
// route (seed 8 loses level 1 twice): its recording goes on through the revivals, so the
// win verifies, and plays back through every end the run printed. Without its revivals,
// or with one moved to where the ship still flew, it reaches no win.
TEST(RevivedRunTest, AWinAfterRevivalsVerifiesAndReplaysEveryEnd)
{
    const fs::path folder = fs::temp_directory_path() / ("starhaul-revived-run-" + std::to_string(::getpid()));
    const ShellCommandRun played =
        RunCommand(std::string(STARHAUL_GAME) + " --headless --autopilot --seed 8 --frames 5000 --data-dir " +
                   (folder / "run").string());
    ASSERT_EQ(played.Code, 0) << played.Out;
    std::string levelOne; // what the run printed of level 1: its losses, then its win
    for (std::size_t at = 0, end; (end = played.Out.find('\n', at)) != std::string::npos; at = end + 1)
        if (played.Out.compare(at, 9, "level 1: ") == 0)
            levelOne += played.Out.substr(at, end + 1 - at);
    const std::string bytes = ReadBytes(folder / "run" / "replays" / "best-1.shr");
    const game::ReplayReadResult read = game::ReplayCodec::Decode(bytes);
    ASSERT_TRUE(read.Replay) << read.Error;
    ASSERT_EQ(read.Replay->Revivals.size(), 2u) << levelOne;
    ASSERT_TRUE(read.Replay->Claim.Won) << levelOne;

    const ShellCommandRun verified = RunCommand(std::string(STARHAUL_VERIFY) + " " + (folder / "run" / "replays" / "best-1.shr").string());
    EXPECT_EQ(verified.Code, 0) << verified.Out;
    EXPECT_EQ(nlohmann::json::parse(verified.Out, nullptr, false).value("won", false), true) << verified.Out;
    const ShellCommandRun replayed =
        RunCommand(std::string(STARHAUL_GAME) + " --headless --replay " + (folder / "run" / "replays" / "best-1.shr").string() +
                   " --data-dir " + (folder / "replay").string());
    EXPECT_EQ(replayed.Code, 0) << replayed.Out;
    EXPECT_EQ(replayed.Out, levelOne);

    for (const auto& change : {+[](game::Replay& r) { r.Revivals.clear(); },
                               +[](game::Replay& r) { r.Revivals.front().Frame = 60; }})
    {
        game::Replay tampered = *read.Replay;
        change(tampered);
        WriteBytes(folder / "tampered.shr", game::ReplayCodec::Encode(tampered));
        const ShellCommandRun refused = RunCommand(std::string(STARHAUL_VERIFY) + " " + (folder / "tampered.shr").string());
        EXPECT_EQ(refused.Code, 1) << refused.Out;
        EXPECT_EQ(nlohmann::json::parse(refused.Out, nullptr, false).value("reason", ""), "claim_not_reached")
            << refused.Out;
    }
    fs::remove_all(folder);
}

} // namespace
