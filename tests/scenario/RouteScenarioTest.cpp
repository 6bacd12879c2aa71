// The player's route through the runtime the player runs, headless: sign-in, the home
// screen, a level, the win or lose screen and home again, driven by taps on the screens'
// buttons as a player makes them; and the mute setting kept from one run to the next.
#include "PlayedRuntimeFixture.h"
#include "app/LevelRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameState.h"
#include "game/daily/DailyField.h"
#include "game/daily/DailyRecord.h"
#include "game/flow/GameManager.h"
#include "game/pickups/Collectible.h"
#include "game/profile/Player.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LoseUIController.h"
#include "game/screens/SettingsUIController.h"
#include "game/screens/TimedButtonContainer.h"
#include "game/screens/TopIGController.h"
#include "game/screens/WinUIController.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/world/LevelGenerator.h"
#include "platform/UtcClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{

using game::GameManager;
using game::GameState;

class RouteScenarioTest : public PlayedRuntimeFixture
{
protected:
    // A normal start: the login screen signs in, then the home screen waits for the tap to
    // play.
    void Open(bool autopilot = false)
    {
        app::AppOptions options;
        options.Autopilot = autopilot;
        options.Seed = 5;
        OpenRuntime(options);
        ASSERT_TRUE(RunUntil([this] { return HomeIsWaiting(); }, 60 * 20)) << "no home screen after sign-in";
    }

    // Taps the middle of the screen until the level is in play (tutorial, briefing).
    void TapIntoPlay()
    {
        for (int tap = 0; tap < 12 && GameManager::STATE() != GameState::PLAYING; ++tap)
        {
            Run(40);
            TapAt(glm::vec2(m_runtime->Input().ScreenSize()) * 0.5f);
            Run(3);
        }
        ASSERT_EQ(GameManager::STATE(), GameState::PLAYING);
    }

    template <typename Panel> Panel* Cached(const engine::Template* blueprint, Panel* (GameManager::*panel)())
    {
        return Manager().HasPanel(blueprint) ? (Manager().*panel)() : nullptr;
    }
    game::HomeUIController* Home()
    {
        return Cached(Manager().HomeUIControllerTemplate, &GameManager::HomeUIController);
    }
    game::WinUIController* Win()
    {
        return Cached(Manager().WinUIControllerTemplate, &GameManager::WinUIController);
    }
    game::LoseUIController* Lose()
    {
        return Cached(Manager().LoseUIControllerTemplate, &GameManager::LoseUIController);
    }
    // The home screen is up, its entry played, and nothing else but the HUD leaving.
    bool HomeIsWaiting()
    {
        return Home() && Home()->IsOpen() && !Win() && !Lose() &&
               !Manager().HasPanel(Manager().LoginUIControllerTemplate) &&
               !Manager().HasPanel(Manager().TopIGControllerTemplate);
    }
    const engine::UiButton* HomeButton(const char* path)
    {
        const engine::GameObject* object = Home()->Object().FindChild(path);
        return object ? object->GetComponent<engine::UiButton>() : nullptr;
    }

    // From the home screen: taps play (or another door) and the level's overlays until it
    // is in play.
    void PlayFromHome(const char* door = "Content/Play")
    {
        ASSERT_TRUE(RunUntil([this] { return HomeIsWaiting(); }, 60 * 5));
        Run(40); // the entry animation
        Tap(HomeButton(door));
        TapIntoPlay();
    }
    // Carries the level's goal to the tower: the level is won.
    void WinTheLevel()
    {
        game::LevelGenerator* generator = Manager().LevelGenerator;
        engine::Transform& ship = GameManager::SPACESHIP()->SpaceShipController->GetTransform();
        for (int box = 0; box < Manager().CurrentGoal(); ++box)
            for (game::Collectible* collectible : generator->AllCollectible())
                if (collectible->Object().ActiveInHierarchy() &&
                    collectible->Type == game::LevelObjectTypeEnum::COLLECTIBLE)
                {
                    ship.SetPosition(collectible->GetTransform().Position());
                    Run(2);
                    break;
                }
        ship.SetPosition(Manager().TourControlTransform->Position());
        Run(2);
        ASSERT_NE(Win(), nullptr) << "the level was not won";
    }
};

TEST_F(RouteScenarioTest, AWinALossAndAWinInOneRun)
{
    Open();
    engine::Log::ResetCounts();
    const game::Player& player = game::Player::Instance();
    ASSERT_EQ(player.CurrLevel, 0);

    // A win: the prize taken with the continue button.
    PlayFromHome();
    WinTheLevel();
    Run(50);
    Tap(Win()->BtnContinue);
    ASSERT_TRUE(RunUntil([this] { return HomeIsWaiting(); }, 60 * 5));
    EXPECT_EQ(player.Gold, 100);
    EXPECT_EQ(player.CurrLevel, 1);
    EXPECT_EQ(Manager().PanelCount(), 1u) << "the home screen alone";

    // A loss: no lives, so the video is offered; the player gives up instead.
    PlayFromHome();
    GameManager::SPACESHIP()->Explose();
    Run(2);
    ASSERT_NE(Lose(), nullptr);
    EXPECT_EQ(Lose()->OfferedStep(), game::NextStepType::WATCH_ADS);
    ASSERT_TRUE(RunUntil([this] { return Lose()->BtnTryAgain->Object().ActiveInHierarchy(); }, 60 * 5));
    Tap(Lose()->BtnTryAgain);
    ASSERT_TRUE(RunUntil([this] { return HomeIsWaiting(); }, 60 * 5));
    EXPECT_EQ(player.CurrLevel, 1) << "the lost level is played again";

    // A win of the level lost.
    PlayFromHome();
    WinTheLevel();
    Run(50);
    Tap(Win()->BtnContinue);
    ASSERT_TRUE(RunUntil([this] { return HomeIsWaiting(); }, 60 * 5));
    Run(60);
    EXPECT_EQ(player.Gold, 200);
    EXPECT_EQ(player.CurrLevel, 2);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u) << engine::Log::LastLine();
}

// The daily door plays the day the clock says: a real level of the game off the route, whose
// first finished run is the day's ranked one and every later run practice. It pays
// nothing, offers no revival, leaves the route's level as it was, and the device keeps
// the day's record.
TEST_F(RouteScenarioTest, TheDailyDoorPlaysTheDaysFieldWhoseFirstFinishedRunIsRanked)
{
    Open();
    engine::Log::ResetCounts();
    const game::Player& player = game::Player::Instance();
    const std::int64_t monday = *game::DailyField::ParseDay("2027-01-04"); // difficulty 3: level index 4
    m_runtime->Scene().Service<platform::UtcClock>()->Set(monday * game::DailyField::SECONDS_PER_DAY +
                                                          10 * 3600);
    Run(2);
    EXPECT_EQ(Home()->TxtDailyStatus->Text, "Next run is ranked");
    EXPECT_EQ(Home()->TxtDailyTimeLeft->Text, "New field in 14:00:00");

    PlayFromHome("Content/Daily");
    ASSERT_NE(Manager().Daily(), nullptr);
    EXPECT_EQ(Manager().Daily()->Day, monday);
    EXPECT_EQ(Manager().Outcome().Level, 4);
    EXPECT_EQ(Manager().TopIGController()->TxtObjectif->Text, "Daily field") << "the HUD names the field";
    WinTheLevel();
    EXPECT_TRUE(Manager().DailyRanked());
    ASSERT_TRUE(m_runtime->Recorder()->Last());
    EXPECT_EQ(m_runtime->Recorder()->Last()->Seed, game::DailyField::Of(monday).Seed);
    const double rankedTime = Manager().Outcome().GameTime;
    EXPECT_FALSE(Win()->BtnTriple->Object().ActiveSelf()) << "no video to triple a prize of nothing";
    EXPECT_EQ(Win()->TxtPrizeWon->Text.rfind("Ranked ", 0), 0u) << Win()->TxtPrizeWon->Text;
    Run(50);
    Tap(Win()->BtnContinue);
    ASSERT_TRUE(RunUntil([this] { return HomeIsWaiting(); }, 60 * 5));
    EXPECT_EQ(Manager().Daily(), nullptr);
    EXPECT_EQ(player.Gold, 0);
    EXPECT_EQ(player.CurrLevel, 0);
    Run(2);
    EXPECT_EQ(Home()->TxtDailyStatus->Text.rfind("Best today ", 0), 0u) << Home()->TxtDailyStatus->Text;

    // Later runs the same day are practice: a win is not ranked (nor sent for the board),
    // and a loss offers no way to go on.
    PlayFromHome("Content/Daily");
    WinTheLevel();
    EXPECT_FALSE(Manager().DailyRanked());
    EXPECT_EQ(Win()->TxtPrizeWon->Text.rfind("Practice ", 0), 0u) << Win()->TxtPrizeWon->Text;
    const double practiceTime = Manager().Outcome().GameTime;
    Run(50);
    Tap(Win()->BtnContinue);
    PlayFromHome("Content/Daily");
    GameManager::SPACESHIP()->Explose();
    Run(2);
    ASSERT_NE(Lose(), nullptr);
    EXPECT_FALSE(Manager().DailyRanked());
    EXPECT_EQ(Lose()->OfferedStep(), game::NextStepType::NONE);
    ASSERT_TRUE(RunUntil([this] { return Lose()->BtnTryAgain->Object().ActiveInHierarchy(); }, 60 * 5));
    Tap(Lose()->BtnTryAgain);
    ASSERT_TRUE(RunUntil([this] { return HomeIsWaiting(); }, 60 * 5));
    EXPECT_EQ(player.CurrLevel, 0);

    // The next start reads the day as it was left: the ranked run won, in its time.
    const engine::DataFolder folder(m_folder.Path());
    const game::DailyDay day = game::DailyRecord(&folder).Of(monday);
    EXPECT_TRUE(day.RankedDone);
    EXPECT_TRUE(day.RankedWon);
    EXPECT_DOUBLE_EQ(day.RankedTime, rankedTime);
    EXPECT_EQ(day.BestTime, std::min(rankedTime, practiceTime));
    // Only the ranked win went to the store for the day's board.
    std::ifstream log(std::filesystem::path(m_folder.Path()) / "starhaul.log");
    int sent = 0;
    for (std::string line; std::getline(log, line);)
        sent += line.find("the ranked daily run of 2027-01-04 goes to the cloud store") != std::string::npos;
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u) << engine::Log::LastLine();
}

TEST_F(RouteScenarioTest, MuteIsKeptForTheNextRun)
{
    Open();
    ASSERT_FALSE(game::SoundManager::Instance()->IsMuted());
    Run(40);
    Tap(HomeButton("Content/SettingsButton"));
    game::SettingsUIController* settings = Home()->SettingsUIController;
    ASSERT_TRUE(settings->IsOpen());
    Run(30);
    Tap(settings->Object().FindChild("Content/Sound")->GetComponent<engine::UiButton>());
    EXPECT_TRUE(game::SoundManager::Instance()->IsMuted());
    EXPECT_EQ(settings->ImgMusic->ArtPath, settings->SpriteMusicOff);

    m_runtime.reset(); // the game is closed and started again
    Open();
    EXPECT_TRUE(game::SoundManager::Instance()->IsMuted());
    Run(40);
    Tap(HomeButton("Content/SettingsButton"));
    EXPECT_EQ(Home()->SettingsUIController->ImgMusic->ArtPath, Home()->SettingsUIController->SpriteMusicOff)
        << "the toggle shows the stored choice before it is pressed";
}

TEST_F(RouteScenarioTest, TheAutopilotPlaysOnThroughTheScreensAndShops)
{
    Open(true);
    game::Player& player = game::Player::Instance();
    player.Gold = 1000; // enough for the first random ship
    int wins = 0;
    engine::Connection ended = Manager().SignalLevelEnded.Connect(
        [&wins](const game::LevelOutcome& outcome) { wins += outcome.Won; });
    ASSERT_TRUE(RunUntil([&] { return wins == 2 && HomeIsWaiting(); }, 60 * 60 * 4))
        << "two won levels and home again within four minutes of play";
    EXPECT_EQ(player.GetAllUnlockedShips().size(), 2u) << "a ship was drawn with the gold";
    EXPECT_EQ(player.Gold, 400) << "100 for the first win, 300 through the video for the second";
    EXPECT_EQ(player.CurrLevel, 2);
}

} // namespace
