// The ghost in the runtime the player runs, headless: a won level leaves its ghost beside
// its best replay; the same level played again (the same seed, the same autopilot, so the
// same flight) has its ghost on the ship, step for step, and ends on the same line; with
// the ghost switched off, or its path damaged, none flies and the line is still the same,
// a damaged path telling the log one line.
#include "app/GameRuntime.h"
#include "app/ReplayShelf.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "game/flow/GameManager.h"
#include "game/ghost/GhostPathCodec.h"
#include "game/ghost/GhostPathFile.h"
#include "game/ghost/GhostPreference.h"
#include "game/ghost/GhostShip.h"
#include "game/replay/ReplayCodec.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

constexpr int M_LEVEL = 0;
constexpr int M_MAX_FRAMES = 60 * 120;

struct Played
{
    std::string Line;           // the level's line
    int GhostFrames = 0;        // frames the ghost was shown in
    float FarthestApart = 0.0f; // the most the ghost stood from the ship in them, world units
    float TurnedApart = 0.0f;   // the most its heading differed, degrees
    std::size_t GhostLogLines = 0;
};

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::size_t GhostLines(const std::string& log)
{
    std::size_t lines = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        lines += line.find("Ghost:") != std::string::npos;
    return lines;
}

class GhostScenarioTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }

    // Plays the development start of the level with the autopilot in the data folder.
    Played Play()
    {
        const fs::path log = fs::path(m_folder.Path()) / "starhaul.log";
        const std::size_t logBefore = fs::exists(log) ? fs::file_size(log) : 0;
        Played played;
        {
            app::AppOptions options;
            options.Headless = true;
            options.Autopilot = true;
            options.Seed = 1;
            options.Level = M_LEVEL;
            options.DataDir = m_folder.Path();
            app::GameRuntime runtime(options);
            EXPECT_TRUE(runtime.Open());
            engine::GameObject* ghostObject = runtime.Scene().Find("Ghost");
            EXPECT_NE(ghostObject, nullptr);
            if (!ghostObject)
                return played;
            const game::GhostShip& ghost = *ghostObject->GetComponent<game::GhostShip>();
            engine::Connection ended = runtime.Manager()->SignalLevelEnded.Connect(
                [&played](const game::LevelOutcome& outcome) { played.Line = outcome.ToLine(); });
            for (int frame = 0; frame < M_MAX_FRAMES && !runtime.Finished(); ++frame)
            {
                runtime.Frame(app::GameRuntime::HEADLESS_FRAME_S);
                if (!ghost.IsFlying())
                    continue;
                const engine::Transform& ship = runtime.Session()->SpaceShip->GetTransform();
                const engine::Transform& flown = ghost.GetTransform();
                ++played.GhostFrames;
                played.FarthestApart = std::max(played.FarthestApart,
                                                glm::length(glm::vec2(ship.Position() - flown.Position())));
                const float turn =
                    std::fmod(std::abs(ship.AngleZ() - flown.AngleZ()) + 180.0f, 360.0f) - 180.0f;
                played.TurnedApart = std::max(played.TurnedApart, std::abs(turn));
            }
            EXPECT_TRUE(runtime.Finished()) << "the level did not end";
            runtime.Shelf()->Flush();
        }
        played.GhostLogLines = GhostLines(ReadAll(log).substr(logBefore));
        return played;
    }

    fs::path Replays() const { return fs::path(m_folder.Path()) / "replays"; }

    platform::test::TempFolder m_folder;
};

TEST_F(GhostScenarioTest, TheBestWinFliesAgainOnTheShipStepForStepAndChangesNoLine)
{
    const Played first = Play();
    ASSERT_NE(first.Line.find("won"), std::string::npos) << first.Line;
    EXPECT_EQ(first.GhostFrames, 0) << "no run of the level was kept before";
    EXPECT_EQ(first.GhostLogLines, 1u);

    const std::string best = ReadAll(Replays() / app::ReplayShelf::BestName(M_LEVEL));
    const game::GhostPathReadResult kept =
        game::GhostPathCodec::Decode(ReadAll(Replays() / game::GhostPathFile::NameOf(M_LEVEL)));
    ASSERT_TRUE(kept.Path) << kept.Error;
    EXPECT_EQ(kept.Path->Best, game::GhostPathFile::BestOf(best));
    // One pose for every step the ship flew.
    const std::optional<game::Replay> replay = game::ReplayCodec::Decode(best).Replay;
    ASSERT_TRUE(replay);
    std::size_t steps = 0;
    for (const game::SteeringRun& run : replay->Steering)
        steps += run.Steps;
    EXPECT_EQ(kept.Path->Poses.size(), steps);

    const Played again = Play();
    EXPECT_EQ(again.Line, first.Line) << "the ghost drawn changed what the level came to";
    EXPECT_EQ(again.GhostLogLines, 0u);
    EXPECT_GT(again.GhostFrames, 60 * 20) << "the ghost flew through the level";
    // The same flight: the ghost on the ship, but for the path's rounding.
    EXPECT_LT(again.FarthestApart, 0.01f);
    EXPECT_LT(again.TurnedApart, 0.2f);
}

TEST_F(GhostScenarioTest, SwitchedOffOrDamagedNoGhostFliesAndTheLineStaysTheSame)
{
    const Played first = Play();
    ASSERT_NE(first.Line.find("won"), std::string::npos) << first.Line;
    const fs::path ghostFile = Replays() / game::GhostPathFile::NameOf(M_LEVEL);
    const std::string kept = ReadAll(ghostFile);
    ASSERT_FALSE(kept.empty());

    {
        engine::Preferences preferences{engine::DataFolder(m_folder.Path())};
        preferences.SetInt(game::GhostPreference::KEY, 0); // what the settings switch stores
    }
    const Played off = Play();
    EXPECT_EQ(off.Line, first.Line);
    EXPECT_EQ(off.GhostFrames, 0);
    EXPECT_EQ(off.GhostLogLines, 0u) << "a ghost switched off is not looked for";
    {
        engine::Preferences preferences{engine::DataFolder(m_folder.Path())};
        preferences.SetInt(game::GhostPreference::KEY, 1);
    }

    std::string flipped = kept;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
    const std::string cut = kept.substr(0, kept.size() / 2);
    for (const std::string& damaged : {flipped, cut, std::string("not a ghost at all")})
    {
        std::ofstream(ghostFile, std::ios::binary | std::ios::trunc) << damaged;
        const Played played = Play();
        EXPECT_EQ(played.Line, first.Line);
        EXPECT_EQ(played.GhostFrames, 0);
        EXPECT_EQ(played.GhostLogLines, 1u);
        EXPECT_EQ(ReadAll(ghostFile), damaged) << "the same quick win keeps the best, and what lay beside it";
    }
}

} // namespace
