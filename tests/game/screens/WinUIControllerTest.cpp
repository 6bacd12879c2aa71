// The win screen's prize: 100 gold with the continue button, 300 instead through a
// rewarded video, paid once whatever is pressed during the exit, and nothing for a video
// that is not watched; the prize's gold counting up as the screen opens.
#include "ShippedScreensFixture.h"

#include "game/text/StringFormatUtil.h"

namespace
{

using game::GameManager;
using game::GameState;
using game::Player;
using platform::ShowResult;

// Every test here starts on the open win screen of a freshly won level, with the player holding
// 500 gold. The tests press the screen's two buttons, and the scripted video holds its answer
// until the test gives one, so presses can be placed before, between and after answers.
// ExpectHomeWithGold closes a run: it waits out the exit, then compares the balance and the
// store's writes. The order matters, because PlayLevel works from the home screen and WinLevel
// from a running level.
class WinUIControllerTest : public game::test::ShippedScreensFixture
{
protected:
    void SetUp() override
    {
        game::StringFormatUtil::SetCulture(game::GameSession::Current(), "en_US");
        OpenHome();
        PlayLevel();
        // Set before the win, so a prize of 100 ends at 600 and one of 300 at 800.
        Player::Instance().Gold = 500;
        WinLevel();
    }
    void ExpectHomeWithGold(int gold)
    {
        // Waiting until the win screen has gone lets a late second payment show up in the checks
        // below, as a wrong balance or a second write.
        ASSERT_TRUE(RunUntil([this] { return Home() && !Win(); }));
        EXPECT_EQ(Player::Instance().Gold, gold);
        EXPECT_EQ(Writes("Gold"), 1);
        EXPECT_EQ(store.Writes.back(), (std::pair<std::string, std::string>{"Gold", std::to_string(gold)}));
    }
};

TEST_F(WinUIControllerTest, ThePrizeSentenceCarriesTheAmountAndTheIcon)
{
    EXPECT_EQ(Win()->TxtPrizeWon->Text, "You earned 100 <sprite index=2>");
    EXPECT_EQ(Win()->TxtSimpleGains->Text, "100 <sprite index=2>");
    EXPECT_EQ(Win()->TxtTripleGains->Text, "300 <sprite index=2>");
    EXPECT_EQ(Win()->TxtCongrats->Text, "Well done, pilot!");
}

TEST_F(WinUIControllerTest, ThePrizeCountsItsGoldUpFromNothingAsTheScreenOpens)
{
    game::WinUIController& win = *Win();
    // WinLevel has already run 40 frames, 0.8 s of game time, so the count is well under way by
    // now.
    win.Init(); // opened again: the count starts over
    EXPECT_EQ(win.ShownGold(), 0);
    EXPECT_EQ(win.TxtPrizeWon->Text, "You earned 0 <sprite index=2>");
    int shown = 0;
    bool between = false;
    // The cast rounds down; the two extra frames in the loop make up for it, so the end of the
    // count is reached.
    const int frames = static_cast<int>(game::WinUIController::M_GOLD_COUNT_UP_S / M_FRAME_S);
    for (int frame = 0; frame < frames + 2; ++frame)
    {
        Frames(1);
        EXPECT_GE(win.ShownGold(), shown) << "the count only goes up";
        shown = win.ShownGold();
        // Both bounds are strict, so a jump straight from 0 to 100 leaves this false.
        between = between || (shown > 0 && shown < 100);
    }
    EXPECT_TRUE(between) << "the count passes through the values between";
    EXPECT_EQ(win.ShownGold(), 100);
    EXPECT_EQ(win.TxtPrizeWon->Text, "You earned 100 <sprite index=2>");
    EXPECT_EQ(Player::Instance().Gold, 500) << "counting pays nothing: the buttons do";
}

TEST_F(WinUIControllerTest, EachWayOfCollectingPaysOnce)
{
    struct Case
    {
        const char* Name;
        std::vector<ShowResult> Videos; // answers to triple presses, in order
        bool ThenContinue;
        int Gold;
    };
    const Case cases[] = {
        {"continue", {}, true, 600},
        {"a video watched", {ShowResult::FINISHED}, false, 800},
        {"a video skipped, then continue", {ShowResult::SKIPPED}, true, 600},
        {"a video failed twice, then watched",
         {ShowResult::FAILED, ShowResult::FAILED, ShowResult::FINISHED},
         false,
         800},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        for (ShowResult result : c.Videos)
        {
            // Checked before each press: after a failed or skipped video the button must work
            // again.
            ASSERT_TRUE(Win()->BtnTriple->Interactable);
            PressButton(*Win()->BtnTriple);
            video->Answer(result);
        }
        if (c.ThenContinue)
            PressButton(*Win()->BtnContinue);
        EXPECT_TRUE(Win()->IsCollected());
        // Presses during the exit pay nothing more.
        PressButton(*Win()->BtnContinue);
        PressButton(*Win()->BtnTriple);
        // One show per scripted answer, so the late press on the triple button started no video.
        EXPECT_EQ(video->Shows, static_cast<int>(c.Videos.size()));
        ExpectHomeWithGold(c.Gold);

        // The next case from a fresh win.
        video->Shows = 0;
        // ExpectHomeWithGold expects exactly one gold write, so the writes of this case must not
        // reach the next.
        store.Writes.clear();
        Player::Instance().Gold = 500;
        PlayLevel();
        WinLevel();
    }
}

TEST_F(WinUIControllerTest, ASecondTriplePressWhileTheVideoPlaysStartsNoSecondVideo)
{
    // No answer is given until all three presses are made, so they all fall within one open
    // request.
    PressButton(*Win()->BtnTriple);
    PressButton(*Win()->BtnTriple);
    PressButton(*Win()->BtnContinue);
    EXPECT_EQ(video->Shows, 1);
    EXPECT_EQ(Player::Instance().Gold, 500) << "continue waits for the video's answer";
    video->Answer(ShowResult::FINISHED);
    ExpectHomeWithGold(800);
}

} // namespace
