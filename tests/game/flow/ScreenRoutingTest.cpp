// The panel cache and the moves between panels: sign-in to home, a won level back home,
// two levels in a row, a revival, and a template that lacks its panel.
#include "GameFlowFixture.h"
#include "game/core/GameState.h"

#include "game/camera/SimpleCameraZoom.h"

#include <set>

namespace
{

using game::GameManager;
using game::GameState;

class ScreenRoutingTest : public game::test::GameFlowFixture
{
protected:
    // The templates whose panel is in the cache.
    std::set<const engine::Template*> CachedTemplates() const
    {
        std::set<const engine::Template*> cached;
        for (const engine::Template* blueprint :
             {&loginTemplate, &homeTemplate, &loseTemplate, &winTemplate, &hudTemplate, &briefingTemplate,
              &tutorialTemplate, &radioTemplate})
            if (manager->HasPanel(blueprint))
                cached.insert(blueprint);
        return cached;
    }
};

TEST_F(ScreenRoutingTest, SignInOpensHomeWhileLoginPlaysItsExit)
{
    EXPECT_EQ(CachedTemplates(), (std::set<const engine::Template*>{&loginTemplate}));
    EXPECT_TRUE(game::SimpleCameraZoom::ActiveZoom());

    SucceedLogin();
    EXPECT_EQ(CachedTemplates(), (std::set<const engine::Template*>{&loginTemplate, &homeTemplate}));
    EXPECT_TRUE(Home()->IsOpen());
    EXPECT_TRUE(manager->LoginUIController()->IsHiding());

    Settle();
    EXPECT_EQ(CachedTemplates(), (std::set<const engine::Template*>{&homeTemplate}));
    EXPECT_EQ(Alive(loginTemplate), 0);
    EXPECT_EQ(ship->Object().GetComponent<game::SpaceShipBase>(), ship);
}

TEST_F(ScreenRoutingTest, AWonLevelLeavesOnlyTheHomeScreen)
{
    StartPlaying();
    EXPECT_FALSE(game::SimpleCameraZoom::ActiveZoom());
    EXPECT_EQ(Alive(homeTemplate), 0);
    PickUpBoxes(10);
    SaveBoxes();
    EXPECT_EQ(CachedTemplates(),
              (std::set<const engine::Template*>{&hudTemplate, &radioTemplate, &winTemplate}));

    Win()->Hide(); // its exit ends with SignalOnContinue
    Settle();
    EXPECT_EQ(CachedTemplates(), (std::set<const engine::Template*>{&homeTemplate}));
    EXPECT_EQ(manager->PanelCount(), 1u);
    for (const engine::Template* gone : {&hudTemplate, &radioTemplate, &winTemplate})
        EXPECT_EQ(Alive(*gone), 0) << gone->Name();
    EXPECT_TRUE(game::SimpleCameraZoom::ActiveZoom());
    EXPECT_EQ(GameManager::STATE(), GameState::GAMEOVER); // until the next level starts
}

TEST_F(ScreenRoutingTest, EachLevelMakesAFreshHud)
{
    StartPlaying();
    const int firstHud = Hud()->Object().InstanceId();
    PickUpBoxes(10);
    SaveBoxes();
    Win()->Hide();
    Settle();

    StartPlaying();
    ASSERT_NE(Hud(), nullptr);
    EXPECT_NE(Hud()->Object().InstanceId(), firstHud);
    EXPECT_EQ(Alive(hudTemplate), 1);
    EXPECT_EQ(Score(), "0/10");
    EXPECT_TRUE(Hud()->IsOpen());
}

TEST_F(ScreenRoutingTest, ALevelStartedDuringTheHudsExitGetsAFreshHud)
{
    StartPlaying();
    ship->Explose();
    GiveUp(); // home: the HUD starts its exit
    const int oldHud = Hud()->Object().InstanceId();
    ASSERT_TRUE(Hud()->IsHiding());

    manager->Init(); // before that exit has ended
    Settle();
    ASSERT_NE(Hud(), nullptr);
    EXPECT_NE(Hud()->Object().InstanceId(), oldHud);
    EXPECT_EQ(Alive(hudTemplate), 1);
    EXPECT_TRUE(Hud()->IsOpen());

    // And it leaves at the next trip home as any HUD does.
    ship->Explose();
    GiveUp();
    Settle();
    EXPECT_EQ(Alive(hudTemplate), 0);
}

TEST_F(ScreenRoutingTest, ARevivalDestroysOnlyTheLoseScreen)
{
    StartPlaying();
    PickUpBoxes(1);
    ship->Explose();
    std::set<const engine::Template*> before = CachedTemplates();
    ASSERT_TRUE(before.contains(&loseTemplate));

    Revive();
    Settle();
    before.erase(&loseTemplate);
    EXPECT_EQ(CachedTemplates(), before);
    EXPECT_EQ(Alive(loseTemplate), 0);
    EXPECT_FALSE(game::SimpleCameraZoom::ActiveZoom());
}

TEST_F(ScreenRoutingTest, ATemplateWithoutItsPanelGivesNone)
{
    engine::Template bare{"NotAHomeScreen", [](engine::GameObject&) {}};
    manager->HomeUIControllerTemplate = &bare;
    engine::Log::ResetCounts();
    SucceedLogin();
    Settle();

    EXPECT_TRUE(CachedTemplates().empty());
    EXPECT_EQ(Alive(bare), 0); // the instance made to look is not left behind
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u);
}

} // namespace
