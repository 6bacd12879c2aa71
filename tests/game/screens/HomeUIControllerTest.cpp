// The home screen: a gold gain plays its counter animation, a drop shows at once; the
// settings panel's tutorial entry starts the next level with the tutorial; the game's
// own leaderboard view shows the service's best lines.
#include "ShippedScreensFixture.h"
#include "game/core/GameState.h"
#include "support/MockGameService.h"

#include "game/online/DatabaseInterface.h"
#include "game/screens/CurrencyHomeAnimation.h"
#include "game/screens/LeaderboardUIController.h"
#include "game/screens/SettingsUIController.h"
#include "game/services/Leaderboard.h"

#include "engine/ui/UiText.h"

#include <gmock/gmock.h>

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

// The run's store, reporting a profile write held back while Waiting is set.
class WaitingWritesDatabase final : public platform::CloudDatabase
{
public:
    explicit WaitingWritesDatabase(platform::CloudDatabase& store) : m_store(store) {}
    void GetValue(const std::string& path, ValueCallback callback) override
    {
        m_store.GetValue(path, std::move(callback));
    }
    void SetValue(const std::string& path, const nlohmann::json& value) override
    {
        m_store.SetValue(path, value);
    }
    void SetRawJson(const std::string& path, std::string json) override
    {
        m_store.SetRawJson(path, std::move(json));
    }
    bool HasPendingWrites() const override { return Waiting; }
    bool Waiting = false;

private:
    platform::CloudDatabase& m_store;
};

TEST_F(HomeUIControllerTest, TheNotSavedMarkShowsExactlyWhileAProfileWriteWaits)
{
    WaitingWritesDatabase store(run.Database);
    game::DatabaseInterface::UseServices(store, run.Auth, game::test::OnlineRun::DATABASE_FILE);
    engine::UiText& mark = *Home()->TxtNotSavedYet;
    Frames(1);
    EXPECT_FALSE(mark.Object().ActiveInHierarchy());
    store.Waiting = true;
    Frames(1);
    EXPECT_TRUE(mark.Object().ActiveInHierarchy());
    EXPECT_EQ(mark.Text, "not saved yet");
    store.Waiting = false;
    Frames(1);
    EXPECT_FALSE(mark.Object().ActiveInHierarchy());
}

TEST_F(HomeUIControllerTest, TheGamesOwnLeaderboardViewShowsTheBestLines)
{
    testing::NiceMock<testsupport::MockGameService> gameService;
    game::PlayerAuth auth{game::AuthTypeEnum::GOOGLE_PLAY};
    game::Leaderboard& leaderboard =
        scene.AddService(std::make_unique<game::Leaderboard>(gameService, auth, "levels"));
    // The service has no view of its own: it asks for the game's.
    ON_CALL(gameService, ShowLeaderboard).WillByDefault([&leaderboard](const std::string&) {
        leaderboard.OnServiceAsksForView();
    });
    platform::GameService::ScoresCallback answer;
    EXPECT_CALL(gameService, LoadScores("levels", 8, testing::_))
        .WillOnce([&answer](const std::string&, int, platform::GameService::ScoresCallback callback) {
            answer = std::move(callback);
        });
    // A home screen opened after the leaderboard exists listens to it.
    PlayLevel();
    PickUpBoxes(manager->CurrentGoal());
    SaveBoxes();
    Frames(40);
    PressButton(*Win()->BtnContinue);
    ASSERT_TRUE(RunUntil([this] { return Home() && !Win(); }));

    Home()->ShowLeaderboard();
    game::LeaderboardUIController& view = *Home()->LeaderboardView;
    ASSERT_TRUE(view.IsOpen());
    EXPECT_TRUE(view.TxtEmpty->Object().ActiveSelf()) << "until the lines arrive";
    ASSERT_TRUE(answer);
    answer({{"Ada", 12}, {"Grace", 9}});
    EXPECT_FALSE(view.TxtEmpty->Object().ActiveSelf());
    EXPECT_EQ(view.Rows[0].TxtName->Text, "Ada");
    EXPECT_EQ(view.Rows[1].TxtScore->Text, "9");
    EXPECT_EQ(view.Rows[1].TxtRank->Text, "2");
    EXPECT_FALSE(view.Rows[2].Object->ActiveSelf());
}

} // namespace
