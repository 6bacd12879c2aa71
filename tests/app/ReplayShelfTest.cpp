// The replays folder: the last twenty levels and the best of each, written off the game's
// thread, with a damaged best giving way to a real one, and the ghost of a best win beside it.
#include "app/ReplayShelf.h"

#include "engine/core/Log.h"
#include "game/ghost/GhostPathCodec.h"
#include "game/ghost/GhostPathFile.h"
#include "game/replay/ReplayCodec.h"
#include "game/replay/SimulationVersion.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace
{

namespace fs = std::filesystem;

game::Replay Played(int level, bool won, double seconds, int saved = 0)
{
    game::Replay replay;
    replay.SimulationVersion = game::SIMULATION_VERSION;
    replay.Level = level;
    replay.Frames = static_cast<std::uint32_t>(seconds * 60);
    replay.Claim = {level, 3, saved, saved, true, won, game::DeathCause::NONE, seconds};
    return replay;
}

std::optional<game::Replay> Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return game::ReplayCodec::Decode(bytes).Replay;
}

TEST(ReplayShelfTest, KeepsTheLastTwentyLevelsPlayed)
{
    platform::test::TempFolder folder;
    const fs::path replays = fs::path(folder.Path()) / "replays";
    {
        app::ReplayShelf shelf(replays.string());
        for (int i = 0; i < 25; ++i)
            shelf.Keep(Played(i % 3, false, 10.0 + i));
    } // going, it writes what is queued
    std::set<std::string> recent;
    for (const auto& entry : fs::directory_iterator(replays))
        if (entry.path().filename().string().starts_with("recent-"))
            recent.insert(entry.path().filename().string());
    EXPECT_EQ(recent.size(), static_cast<std::size_t>(app::ReplayShelf::RECENT_KEPT));
    EXPECT_FALSE(recent.count("recent-5.shr"));
    EXPECT_TRUE(recent.count("recent-6.shr"));
    EXPECT_TRUE(recent.count("recent-25.shr"));

    // A later run goes on counting from the folder, not from 1.
    app::ReplayShelf later(replays.string());
    later.Keep(Played(0, true, 9.0));
    later.Flush();
    EXPECT_TRUE(fs::exists(replays / "recent-26.shr"));
    EXPECT_FALSE(fs::exists(replays / "recent-6.shr"));
}

TEST(ReplayShelfTest, TheBestOfALevelIsAWinBeforeALossThenTheQuickerWin)
{
    platform::test::TempFolder folder;
    const fs::path replays = fs::path(folder.Path()) / "replays";
    app::ReplayShelf shelf(replays.string());
    const struct
    {
        game::Replay Played;
        double BestSeconds; // the best's time after it
    } steps[] = {
        {Played(4, false, 30.0, 1), 30.0}, // the first run is the best so far
        {Played(4, false, 20.0, 2), 20.0}, // a loss that saved more
        {Played(4, true, 50.0, 3), 50.0},  // any win beats a loss
        {Played(4, false, 90.0, 2), 50.0},
        {Played(4, true, 45.0, 3), 45.0},  // a quicker win
        {Played(4, true, 48.0, 3), 45.0},
        {Played(5, true, 10.0, 3), 45.0},  // another level has its own best
    };
    for (const auto& step : steps)
    {
        shelf.Keep(step.Played);
        shelf.Flush();
        const std::optional<game::Replay> best = Read(replays / app::ReplayShelf::BestName(4));
        ASSERT_TRUE(best);
        EXPECT_DOUBLE_EQ(best->Claim.GameTime, step.BestSeconds);
    }

    // A damaged best is replaced by the next run, whatever it came to.
    std::ofstream(replays / app::ReplayShelf::BestName(5), std::ios::trunc) << "SHRP garbage";
    engine::Log::SetEcho(false);
    shelf.Keep(Played(5, false, 80.0));
    shelf.Flush();
    engine::Log::SetEcho(true);
    const std::optional<game::Replay> best = Read(replays / app::ReplayShelf::BestName(5));
    ASSERT_TRUE(best);
    EXPECT_FALSE(best->Claim.Won);
}

TEST(ReplayShelfTest, ABestWinKeepsItsFlightBesideItForItsGhost)
{
    platform::test::TempFolder folder;
    const fs::path replays = fs::path(folder.Path()) / "replays";
    app::ReplayShelf shelf(replays.string());
    const auto flight = [](float x) { return std::vector<game::GhostPose>{{x, 0.0f, 0.0f}, {x, 1.0f, 0.0f}}; };
    const struct
    {
        game::Replay Played;
        float FlownX;       // where the run's flight began
        bool Ghost;         // a ghost is kept after it
        float GhostX = 0.0f; // ... of the flight that began there
    } steps[] = {
        {Played(2, false, 30.0, 1), 1.0f, false},      // a best loss has no ghost
        {Played(2, true, 50.0, 3), 2.0f, true, 2.0f},  // the first win
        {Played(2, true, 55.0, 3), 3.0f, true, 2.0f},  // a slower win leaves the quicker's
        {Played(2, false, 20.0, 3), 4.0f, true, 2.0f}, // so does any loss
        {Played(2, true, 40.0, 3), 5.0f, true, 5.0f},  // the quicker win's own
    };
    const fs::path ghostFile = replays / game::GhostPathFile::NameOf(2);
    for (const auto& step : steps)
    {
        shelf.Keep(step.Played, true, flight(step.FlownX));
        shelf.Flush();
        ASSERT_EQ(fs::exists(ghostFile), step.Ghost) << step.FlownX;
        if (!step.Ghost)
            continue;
        std::ifstream in(ghostFile, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const game::GhostPathReadResult read = game::GhostPathCodec::Decode(bytes);
        ASSERT_TRUE(read.Path) << read.Error;
        ASSERT_EQ(read.Path->Poses.size(), 2u);
        EXPECT_FLOAT_EQ(read.Path->Poses[0].X, step.GhostX);
        std::ifstream bestIn(replays / app::ReplayShelf::BestName(2), std::ios::binary);
        const std::string best{std::istreambuf_iterator<char>(bestIn), std::istreambuf_iterator<char>()};
        EXPECT_EQ(read.Path->Best, game::GhostPathFile::BestOf(best)) << "the ghost belongs to the best kept";
    }
}

} // namespace
