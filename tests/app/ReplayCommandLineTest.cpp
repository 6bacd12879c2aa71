// The game's own program: a level it records plays back with --headless --replay to the
// line it printed, and a replay file it cannot use gets one line and exit code 2.
#include "support/ShellCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// The game's run with its log lines on stderr folded into what it printed, in order.
ShellCommandRun RunGame(const std::string& arguments)
{
    return RunShellCommand(std::string(STARHAUL_GAME) + " " + arguments + " 2>&1");
}

// The lines the game printed itself (its log goes to its file with --data-dir too, but
// also to stderr: those start with "[").
std::string Printed(const std::string& out)
{
    std::string lines;
    std::size_t at = 0;
    while (at < out.size())
    {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line[0] != '[')
            lines += line + "\n";
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return lines;
}

class ReplayCommandLineTest : public ::testing::Test
{
protected:
    void TearDown() override { fs::remove_all(m_folder); }
    fs::path m_folder = fs::temp_directory_path() / ("starhaul-replay-cli-" + std::to_string(::getpid()));
};

TEST_F(ReplayCommandLineTest, ARecordedLevelReplaysToTheSameLineAndABadFileGetsOneLine)
{
    const ShellCommandRun played = RunGame("--headless --level 2 --autopilot --seed 11 --data-dir " + (m_folder / "run").string());
    ASSERT_EQ(played.Code, 0) << played.Out;
    const std::string line = Printed(played.Out);
    ASSERT_EQ(line.rfind("level 2: ", 0), 0u) << played.Out;
    const fs::path replay = m_folder / "run" / "replays" / "recent-1.shr";
    ASSERT_TRUE(fs::exists(replay));
    EXPECT_TRUE(fs::exists(m_folder / "run" / "replays" / "best-2.shr"));

    const ShellCommandRun replayed =
        RunGame("--headless --replay " + replay.string() + " --data-dir " + (m_folder / "replay").string());
    EXPECT_EQ(replayed.Code, 0) << replayed.Out;
    EXPECT_EQ(Printed(replayed.Out), line);

    std::string bytes;
    {
        std::ifstream in(replay, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const struct
    {
        const char* Case;
        std::string Bytes;
        const char* Says;
    } bad[] = {
        {"cut short", bytes.substr(0, bytes.size() / 2), "damaged or truncated replay"},
        {"not a replay", "{\"CurrLevel\": 180}", "not a replay"},
    };
    for (const auto& file : bad)
    {
        const fs::path path = m_folder / "bad.shr";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << file.Bytes;
        const ShellCommandRun refused = RunGame("--headless --replay " + path.string() + " --data-dir " +
                                    (m_folder / "replay").string());
        EXPECT_EQ(refused.Code, 2) << file.Case;
        EXPECT_EQ(refused.Out.rfind("starhaul: " + path.string() + ": " + file.Says, 0), 0u) << refused.Out
            << file.Case;
        EXPECT_EQ(std::count(refused.Out.begin(), refused.Out.end(), '\n'), 1) << file.Case << ": " << refused.Out;
    }
}

} // namespace
