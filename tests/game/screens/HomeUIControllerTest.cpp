// The home screen: a gold gain plays its counter animation, a drop shows at once; the
// settings panel's tutorial entry starts the next level with the tutorial.
#include "ShippedScreensFixture.h"

#include "game/screens/CurrencyHomeAnimation.h"
#include "game/screens/SettingsUIController.h"

namespace
{

using game::GameManager;
using game::GameState;
using game::Player;

class HomeUIControllerTest : public game::test::ShippedScreensFixture
{
protected:
    void SetUp() override { OpenHome(); }
};

TEST_F(HomeUIControllerTest, AGoldGainOnHomePlaysTheCounterAnimation)
{
    Player& player = Player::Instance();
    player.Gold = 250;
    player.AddValue(game::PlayerValueEnum::GOLD, 100);
    game::CurrencyHomeAnimation* gain = Home()->GoldWinAnimation();
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->TxtMoney->Text, "250");
    EXPECT_EQ(gain->TxtMoneyToAdd->Text, "+100");
    Frames(2);
    engine::GameObject& box = Home()->TxtCurrentGold->GetTransform().Parent()->Owner();
    EXPECT_FALSE(box.ActiveSelf()) << "the home counter hides under the animation";
    Frames(40);
    EXPECT_EQ(gain->TxtMoney->Text, "350");
    Frames(40);
    EXPECT_TRUE(box.ActiveSelf());
    EXPECT_EQ(Home()->TxtCurrentGold->Text, "350");

    player.AddValue(game::PlayerValueEnum::GOLD, -300);
    EXPECT_EQ(Home()->TxtCurrentGold->Text, "50") << "a drop shows at once";
}

TEST_F(HomeUIControllerTest, TheSettingsTutorialEntryPlaysTheTutorialWithTheNextLevel)
{
    Player::Instance().CurrLevel = 6; // a level that has no tutorial of its own
    Home()->SettingsUIController->ReplayTutorial();
    ASSERT_TRUE(RunUntil([this] { return !Home(); }));
    EXPECT_TRUE(manager->HasPanel(&tutorialTemplate));
    EXPECT_EQ(GameManager::STATE(), GameState::PREPARE);
}

} // namespace
