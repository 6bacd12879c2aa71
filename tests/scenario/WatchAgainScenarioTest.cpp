// "Watch again" on the player's route, in the runtime the player runs, headless: the
// autopilot wins a level, the player presses the win screen's button, and the level plays
// once more to the same line; the player comes back to the same win screen, nothing
// paid, stored or recorded on the way; a watch stopped half way comes back the same.
#include "PlayedRuntimeFixture.h"
#include "app/ReplayShelf.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameState.h"
#include "game/flow/GameManager.h"
#include "game/flow/ScreenRouter.h"
#include "game/profile/Player.h"
#include "game/screens/WatchAgainButton.h"
#include "game/screens/WinUIController.h"
#include "game/session/GameSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using game::GameState;

// Every file of the data folder with its bytes: what the game keeps of the player.
std::map<std::string, std::string> StoredFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file() || entry.path().filename() == "starhaul.log")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[std::filesystem::relative(entry.path(), folder).string()] = bytes.str();
    }
    return files;
}

class WatchAgainScenarioTest : public PlayedRuntimeFixture
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        app::AppOptions options;
        options.Autopilot = true;
        options.Seed = 5;
        OpenRuntime(options);
        m_ended = Manager().SignalLevelEnded.Connect(
            [this](const game::LevelOutcome& outcome) { m_lines.push_back(outcome.ToLine()); });
    }
    void TearDown() override
    {
        PlayedRuntimeFixture::TearDown();
        engine::Log::SetEcho(true);
    }

    game::WinUIController* Win()
    {
        return Manager().HasPanel(Manager().WinUIControllerTemplate) ? Manager().WinUIController() : nullptr;
    }
    // The player taps the win screen's "watch again", before the autopilot chooses.
    void TapWatchAgain()
    {
        game::WatchAgainButton* watch = Win()->WatchAgain;
        ASSERT_NE(watch, nullptr);
        ASSERT_TRUE(watch->IsOffered());
        ASSERT_TRUE(watch->Object().ActiveInHierarchy());
        TapAt(Middle(watch->Object()));
        ASSERT_TRUE(RunUntil([this] { return m_runtime->Watching(); }, 4)) << "the tap started no watch";
    }

    std::vector<std::string> m_lines; // every level end the controller told
    engine::Connection m_ended;
};

TEST_F(WatchAgainScenarioTest, TheWonLevelPlaysAgainToItsLineAndTheWinScreenComesBackUnpaid)
{
    const game::Player& player = game::Player::Instance();
    ASSERT_TRUE(RunUntil([this] { return Win() != nullptr; }, 60 * 60 * 3)) << "the autopilot won no level";
    ASSERT_EQ(m_lines.size(), 1u);
    m_runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S); // the win screen's first frame
    m_runtime->Shelf()->Flush();
    const std::map<std::string, std::string> stored = StoredFiles(m_folder.Path());
    const int level = player.CurrLevel;
    const std::int64_t gold = player.Gold;
    const std::string outcome = Manager().Outcome().ToLine();
    const engine::RandomState random = engine::Random::Save();
    engine::Log::ResetCounts();

    // Watched to its end: the same line, and the same screen back with nothing changed.
    TapWatchAgain();
    EXPECT_FALSE(Win()->Object().ActiveSelf()) << "the win screen steps aside";
    EXPECT_TRUE(Manager().Screens().InPlay());
    ASSERT_TRUE(RunUntil([this] { return !m_runtime->Watching(); }, 60 * 60 * 3));
    ASSERT_EQ(m_lines.size(), 2u);
    EXPECT_EQ(m_lines[1], m_lines[0]) << "the watched level is the level as it was played";
    EXPECT_TRUE(Win()->Object().ActiveSelf());
    EXPECT_TRUE(Win()->WatchAgain->IsOffered()) << "offered again";
    EXPECT_FALSE(Win()->IsCollected());
    EXPECT_EQ(game::GameSession::Of(*Win()).Level().State, GameState::GAMEOVER);
    EXPECT_EQ(Manager().Outcome().ToLine(), outcome);
    EXPECT_EQ(player.CurrLevel, level);
    EXPECT_EQ(player.Gold, gold);
    m_runtime->Shelf()->Flush();
    EXPECT_EQ(StoredFiles(m_folder.Path()), stored) << "no recording, no save";

    // Stopped half way (the player's back): the same screen again, the level as it ended.
    TapWatchAgain();
    Run(60 * 5);
    ASSERT_TRUE(m_runtime->Watching());
    m_runtime->StopWatching();
    EXPECT_FALSE(m_runtime->Watching());
    EXPECT_EQ(m_lines.size(), 2u) << "a stopped watch ends no level";
    EXPECT_TRUE(Win()->Object().ActiveSelf());
    EXPECT_EQ(Manager().Outcome().ToLine(), outcome);
    EXPECT_EQ(game::GameSession::Of(*Win()).Level().State, GameState::GAMEOVER);
    EXPECT_TRUE(engine::Random::Save().Game == random.Game) << "the next level draws as it would have";
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u) << engine::Log::LastLine();

    // The autopilot takes the prize as it would have: paid once.
    ASSERT_TRUE(RunUntil([&] { return player.Gold > gold; }, 60 * 20));
    EXPECT_EQ(player.Gold, gold + 100);
    EXPECT_EQ(player.CurrLevel, level);
}

} // namespace
