// The lose screen's continue: lives or a rewarded video chosen from the level's revivals
// so far and the lives the player has, the lives paid, the try-again button, and videos
// that do not pay.
#include "ShippedScreensFixture.h"
#include "game/core/GameState.h"
#include "support/LevelStateTestWriter.h"

#include "game/flow/ScreenRouter.h"
#include "game/screens/TimedButtonContainer.h"
#include "game/screens/WatchAgainButton.h"

#include "engine/ui/UiGroup.h"

namespace
{

using game::GameManager;
using game::GameState;
using game::NextStepType;
using game::Player;

class LoseUIControllerTest : public game::test::ShippedScreensFixture
{
protected:
    void SetUp() override
    {
        OpenHome();
        PlayLevel();
    }
    // The ship dies after `tries` revivals in this level, lives spent on one or not.
    game::LoseUIController& Die(int tries, bool hasRepair, int lives)
    {
        game::GameSession& session = game::GameSession::Current();
        game::LevelStateTestWriter::Of(session).NumTries = tries;
        game::LevelStateTestWriter::Of(session).HasRepair = hasRepair;
        Player::Instance().Life = lives;
        ship->Explose();
        Frames(1);
        EXPECT_NE(Lose(), nullptr);
        return *Lose();
    }
    void WaitForTryAgain(game::LoseUIController& lose)
    {
        ASSERT_TRUE(RunUntil([&lose] { return lose.BtnTryAgain->Object().ActiveInHierarchy(); }, 300));
    }
};

TEST_F(LoseUIControllerTest, TheContinueOfferedFollowsTheRevivalsAndTheLives)
{
    struct Case
    {
        int Tries;
        bool HasRepair;
        int Lives;
        NextStepType Offered;
        const char* Label; // the lives continue's
    };
    // Lives come first when they cover the price: with no revivals, 1 life gives the lives
    // continue and 0 lives the video. The price is 1, then 3, then 5, and is still 5 after four
    // revivals. Short of it, a video is offered unless lives were already spent or three videos
    // were used, as in the third and fifth-to-sixth rows.
    const Case cases[] = {
        {0, false, 0, NextStepType::WATCH_ADS, ""},
        {0, false, 1, NextStepType::BUY_WITH_CURRENCY, "<sprite index=0>1"},
        {1, true, 2, NextStepType::NONE, ""}, // price 3
        {1, false, 3, NextStepType::BUY_WITH_CURRENCY, "<sprite index=0>3"},
        {2, false, 4, NextStepType::WATCH_ADS, ""}, // price 5, two video revivals so far
        {3, false, 4, NextStepType::NONE, ""},      // a third video revival was the last
        {4, false, 9, NextStepType::BUY_WITH_CURRENCY, "<sprite index=0>5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("tries " + std::to_string(c.Tries) + ", lives " + std::to_string(c.Lives));
        game::LoseUIController& lose = Die(c.Tries, c.HasRepair, c.Lives);
        EXPECT_EQ(lose.OfferedStep(), c.Offered);
        EXPECT_EQ(lose.TimedBtnCurrency->Object().ActiveSelf(), c.Offered == NextStepType::BUY_WITH_CURRENCY);
        EXPECT_EQ(lose.TimedBtnAds->Object().ActiveSelf(), c.Offered == NextStepType::WATCH_ADS);
        if (c.Offered == NextStepType::BUY_WITH_CURRENCY)
        {
            EXPECT_EQ(lose.TxtTimedBtnCurrency->Text, c.Label);
        }
        EXPECT_EQ(lose.BtnTryAgain->Object().ActiveSelf(), c.Offered == NextStepType::NONE)
            << "with no continue, giving up is offered at once";
        lose.EndWith(NextStepType::TRY_AGAIN); // the level goes on for the next case
        // Both conditions are needed: the old screen, if still up, would pass for the next case's
        // in Die, and the next death needs a level in play.
        ASSERT_TRUE(RunUntil([this] { return !Lose() && GameManager::STATE() == GameState::PLAYING; }));
    }
}

TEST_F(LoseUIControllerTest, PayingLivesStoresThemAndRevivesTheShip)
{
    // One earlier revival makes the price 3, so 4 lives leave 1.
    game::LoseUIController& lose = Die(1, false, 4);
    PressButton(*lose.TimedBtnCurrency->Btn);
    EXPECT_EQ(Player::Instance().Life, 1);
    EXPECT_EQ(store.Writes.back(), (std::pair<std::string, std::string>{"Life", "1"}))
        << "stored before the exit has played";
    EXPECT_TRUE(lose.IsHiding());
    PressButton(*lose.TimedBtnCurrency->Btn);
    EXPECT_EQ(Player::Instance().Life, 1) << "a second press pays nothing more";

    ASSERT_TRUE(RunUntil([] { return GameManager::STATE() == GameState::PLAYING; }));
    EXPECT_EQ(GameManager::NUM_TRIES(), 2);
    // A revival paid with lives sets this flag; the one paid by a video in the last test leaves it
    // false.
    EXPECT_TRUE(GameManager::HAS_REPAIR());
    EXPECT_FALSE(ship->IsDead());
}

TEST_F(LoseUIControllerTest, TheTryAgainButtonComesWithTheCountdownAndLeadsHome)
{
    game::LoseUIController& lose = Die(0, false, 1);
    EXPECT_FALSE(lose.BtnTryAgain->Object().ActiveSelf());
    WaitForTryAgain(lose);
    EXPECT_TRUE(lose.TimedBtnCurrency->Object().ActiveSelf()) << "the continue still counts down";
    // Nothing is pressed here: the offer has up to 400 frames, 8 s, to go away by itself.
    ASSERT_TRUE(RunUntil([&lose] { return !lose.TimedBtnCurrency->Object().ActiveSelf(); }, 400))
        << "the offer ends with its countdown";
    PressButton(*lose.BtnTryAgain);
    ASSERT_TRUE(RunUntil([this] { return Home() != nullptr; }));
    EXPECT_EQ(Player::Instance().Life, 1) << "giving up keeps the lives";
    EXPECT_EQ(GameManager::STATE(), GameState::GAMEOVER);
}

TEST_F(LoseUIControllerTest, WatchAgainIsOfferedForAWholeRecordingToSomeoneWhoCanShowIt)
{
    // A revived level's recording ends at its first loss: nothing to watch "again" then.
    const struct
    {
        bool Listened;
        int Tries;
        bool Offered;
    } cases[] = {{true, 0, true}, {true, 1, false}, {false, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("listened " + std::to_string(c.Listened) + ", tries " + std::to_string(c.Tries));
        int asked = 0;
        engine::Connection listener;
        if (c.Listened)
            listener = manager->Screens().SignalWatchAgain.Connect([&asked] { ++asked; });
        game::LoseUIController& lose = Die(c.Tries, false, 0);
        ASSERT_NE(lose.WatchAgain, nullptr);
        EXPECT_EQ(lose.WatchAgain->IsOffered(), c.Offered);
        EXPECT_EQ(lose.WatchAgain->Object().ActiveSelf(), c.Offered);
        if (c.Offered)
        {
            PressButton(*lose.WatchAgain->Button);
            PressButton(*lose.WatchAgain->Button);
            EXPECT_EQ(asked, 1) << "one watch per offer";
        }
        lose.EndWith(NextStepType::TRY_AGAIN); // the level goes on for the next case
        ASSERT_TRUE(RunUntil([this] { return !Lose() && GameManager::STATE() == GameState::PLAYING; }));
    }
}

TEST_F(LoseUIControllerTest, ACountdownSteppedAsideForAWatchGoesOnWhereItStood)
{
    // The screen steps aside while its level is watched again, for longer than the whole
    // countdown, and comes back with the try-again shown and the rest of the countdown to
    // run (4 of its 6 s), not a new one.
    game::LoseUIController& lose = Die(0, false, 1);
    WaitForTryAgain(lose);
    manager->Screens().HideEndScreen();
    Frames(600);
    manager->Screens().ShowEndScreenAgain();
    EXPECT_TRUE(lose.TimedBtnCurrency->Object().ActiveSelf()) << "the offer waited";
    EXPECT_TRUE(lose.BtnTryAgain->Object().ActiveInHierarchy());
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] { return ++frames, !lose.TimedBtnCurrency->Object().ActiveSelf(); }, 400));
    EXPECT_LT(frames, 250) << "the countdown started over"; // 4 s left: about 200 frames, 6 s: 300
}

TEST_F(LoseUIControllerTest, AVideoWatchedRevivesAndOneThatDoesNotPayLeavesTheScreenUsable)
{
    game::LoseUIController& lose = Die(0, false, 0);
    // The scripted video holds its answer until the test gives it, so the second press surely
    // falls while the first video is playing.
    PressButton(*lose.TimedBtnAds->Btn);
    PressButton(*lose.TimedBtnAds->Btn);
    EXPECT_EQ(video->Shows, 1) << "a second press while the video plays starts none";
    video->Answer(platform::ShowResult::SKIPPED);
    EXPECT_FALSE(lose.IsHiding()) << "the screen stays";
    EXPECT_TRUE(lose.BtnTryAgain->Object().ActiveSelf()) << "and giving up is offered";
    EXPECT_TRUE(manager->RootUiGroup->Interactable);

    // The skipped video used up no revival, so the same offer can be taken again and the count
    // below ends at 1.
    PressButton(*lose.TimedBtnAds->Btn);
    video->Answer(platform::ShowResult::FINISHED);
    ASSERT_TRUE(RunUntil([] { return GameManager::STATE() == GameState::PLAYING; }));
    EXPECT_EQ(GameManager::NUM_TRIES(), 1);
    EXPECT_FALSE(GameManager::HAS_REPAIR());
}

} // namespace
