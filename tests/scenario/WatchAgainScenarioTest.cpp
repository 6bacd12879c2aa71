// "Watch again" on the player's route, in the runtime the player runs, headless: the
// autopilot wins a level, the player presses the win screen's button, and the level plays
// once more to the same line; the player comes back to the same win screen, nothing
// paid, stored or recorded on the way; a watch stopped half way comes back the same.
#include "app/GameRuntime.h"
#include "app/ReplayShelf.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "game/core/GameState.h"
#include "game/flow/GameManager.h"
#include "game/flow/ScreenRouter.h"
#include "game/profile/Player.h"
#include "game/screens/WatchAgainButton.h"
#include "game/screens/WinUIController.h"
#include "game/session/GameSession.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using game::GameState;

constexpr int M_FINGER_ID = 7;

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

class WatchAgainScenarioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        app::AppOptions options;
        options.Headless = true;
        options.Autopilot = true;
        options.Seed = 5;
        options.DataDir = m_folder.Path();
        m_runtime = std::make_unique<app::GameRuntime>(options);
        ASSERT_TRUE(m_runtime->Open());
        // The player's own tap: a press and its lift a frame later.
        m_runtime->PumpEvents = [this](engine::Input& input) {
            if (m_lift)
                input.InjectTouch(M_FINGER_ID, *std::exchange(m_lift, std::nullopt),
                                  engine::TouchPhase::ENDED);
            if (m_press)
            {
                input.InjectTouch(M_FINGER_ID, *m_press, engine::TouchPhase::BEGAN);
                m_lift = std::exchange(m_press, std::nullopt);
            }
        };
        m_ended = Manager().SignalLevelEnded.Connect(
            [this](const game::LevelOutcome& outcome) { m_lines.push_back(outcome.ToLine()); });
    }
    void TearDown() override
    {
        m_runtime.reset();
        engine::Log::SetEcho(true);
    }

    template <typename Done> bool RunUntil(Done done, int maxFrames)
    {
        for (int frame = 0; frame < maxFrames && !done(); ++frame)
            m_runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
        return done();
    }

    game::GameManager& Manager() { return *m_runtime->Manager(); }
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
        const SDL_FRect place = watch->Object().GetComponent<engine::RectTransform>()->ScreenRect();
        m_press = glm::vec2(place.x + place.w * 0.5f, place.y + place.h * 0.5f);
        ASSERT_TRUE(RunUntil([this] { return m_runtime->Watching(); }, 4)) << "the tap started no watch";
    }

    platform::test::TempFolder m_folder;
    std::unique_ptr<app::GameRuntime> m_runtime;
    std::optional<glm::vec2> m_press;
    std::optional<glm::vec2> m_lift;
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
    for (int frame = 0; frame < 60 * 5; ++frame)
        m_runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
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
