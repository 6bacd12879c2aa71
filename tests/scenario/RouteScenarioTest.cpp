// The player's route through the runtime the player runs, headless: sign-in, the home
// screen, a level, the win or lose screen and home again, driven by taps on the screens'
// buttons as a player makes them; and the mute setting kept from one run to the next.
#include "PlayedRuntimeFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameState.h"
#include "game/flow/GameManager.h"
#include "game/pickups/Collectible.h"
#include "game/profile/Player.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LoseUIController.h"
#include "game/screens/SettingsUIController.h"
#include "game/screens/TimedButtonContainer.h"
#include "game/screens/WinUIController.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/world/LevelGenerator.h"

#include <gtest/gtest.h>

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

    // From the home screen: taps play and the level's overlays until it is in play.
    void PlayFromHome()
    {
        ASSERT_TRUE(RunUntil([this] { return HomeIsWaiting(); }, 60 * 5));
        Run(40); // the entry animation
        Tap(HomeButton("Content/Play"));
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
