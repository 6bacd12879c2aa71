// The game controller through a whole level on a headless scene: box counting at the
// control tower, victory and defeat, revivals, the tutorial and briefing by level, the
// goal draw, what a won level sends and stores, and a level whose difficulty is missing.
#include "GameFlowFixture.h"
#include "game/core/GameState.h"
#include "support/LevelStateTestWriter.h"
#include "support/MockBoardReader.h"
#include "support/MockGameService.h"

#include "game/profile/PlayerAuth.h"
#include "game/services/Leaderboard.h"

#include <gmock/gmock.h>

#include <set>

namespace
{

using game::GameManager;
using game::GameState;
using game::InGameMessageType;
using platform::ProgressionStatus;
using Event = game::test::RecordingAnalytics::Event;

// The cases drive the fixture's scene step by step and read the outcome from the manager, its
// static state, the panels and the recorded analytics. A loop over cases reuses one scene and one
// manager, so a round that ends its level closes the end screen and settles before the next
// begins.
class GameManagerTest : public game::test::GameFlowFixture
{
protected:
    // Lets the briefing's blocking second pass, taps it and plays its exit.
    void DismissBriefing()
    {
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(manager->HasPanel(&briefingTemplate));
        // The cast cuts off a part frame, so one more frame is added to get past the blocking
        // time; a tap before that would come too early.
        Frames(static_cast<int>(game::GameMessageDisplayer::M_TIME_BLOCK_S / M_FRAME_S) + 1);
        manager->GameMessage()->OnScreenClick();
        Settle();
    }

    // Saves `saved` boxes in one go at the tower, then carries `more` and saves them.
    void SaveThenSave(int saved, int more)
    {
        PickUpBoxes(saved);
        SaveBoxes();
        Radio()->IsFinished();
        PickUpBoxes(more);
        SaveBoxes();
    }
};

TEST_F(GameManagerTest, SavesCountTowardsTheGoalAndWinAtIt)
{
    struct Case
    {
        int More;
        const char* Score;
        bool Won;
    };
    // The goal is 10 and 7 boxes are saved first: 2 more give 9 and play goes on, 3 more give
    // exactly 10 and win, 4 more give 11. Past the goal the score drops its "/10" and shows the
    // bare count.
    const Case cases[] = {{2, "9/10", false}, {3, "10/10", true}, {4, "11", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.More);
        StartPlaying();
        SaveThenSave(7, c.More);
        EXPECT_EQ(Score(), c.Score);
        EXPECT_EQ(manager->NumCollected(), 7 + c.More);
        EXPECT_EQ(manager->CurrentItemsOnBoard(), 0);
        // The remainder runs 1, 0, -1 over the three cases: it is not held at zero when more boxes
        // are saved than the goal asks for.
        EXPECT_EQ(manager->GetBoxRemains(), 3 - c.More);
        EXPECT_EQ(GameManager::STATE(), c.Won ? GameState::GAMEOVER : GameState::PLAYING);
        EXPECT_EQ(Win() != nullptr, c.Won);
        if (!c.Won)
        {
            EXPECT_EQ(Radio()->LastType(), InGameMessageType::DROP);
        }
        // Back home for the next case: through the win screen, or by giving up.
        if (c.Won)
            Win()->Hide();
        else
        {
            // A level still in play has no end screen to close, so the ship is blown up first to
            // bring up the lose screen.
            ship->Explose();
            Lose()->Hide();
        }
        Settle();
    }
}

TEST_F(GameManagerTest, TowerWithNothingOnBoardDoesNothing)
{
    StartPlaying();
    SaveBoxes();
    EXPECT_EQ(Score(), "0/10");
    EXPECT_EQ(Radio(), nullptr); // no line was sent, so no pop-up was made
}

TEST_F(GameManagerTest, DeathWhileCarryingThenRevivalKeepsTheBoxesOnBoard)
{
    StartPlaying();
    PickUpBoxes(3);
    ship->Explose();
    ASSERT_EQ(GameManager::STATE(), GameState::GAMEOVER);
    ASSERT_NE(Lose(), nullptr);
    // An event carries the level index as text, here the 6 that StartPlaying uses by default.
    EXPECT_EQ(analytics.Events.back(), (Event{ProgressionStatus::FAIL, "6"}));

    Revive();
    EXPECT_EQ(GameManager::STATE(), GameState::PLAYING);
    EXPECT_EQ(GameManager::NUM_TRIES(), 1);
    EXPECT_FALSE(ship->IsDead());
    // Boxes on board are not yet saved, so this count must outlive the death and revival for the
    // next save to turn it into 3/10.
    EXPECT_EQ(manager->CurrentItemsOnBoard(), 3);
    SaveBoxes();
    EXPECT_EQ(manager->NumCollected(), 3);
    EXPECT_EQ(Score(), "3/10");
}

TEST_F(GameManagerTest, DeathAfterTheEndChangesNothingAndOpensNoSecondScreen)
{
    // Dead twice: one lose screen, one fail event; a box touched meanwhile is not counted.
    StartPlaying();
    PickUpBoxes(1);
    ship->Explose();
    ship->Reset(); // alive again, so that it can signal a second death
    ship->Explose();
    PickUpBoxes(1);
    EXPECT_EQ(Alive(loseTemplate), 1);
    EXPECT_EQ(manager->CurrentItemsOnBoard(), 1);
    // The events are counted because a second FAIL for the same level would look just like the
    // first one at the back of the list.
    EXPECT_EQ(
        std::count(analytics.Events.begin(), analytics.Events.end(), Event{ProgressionStatus::FAIL, "6"}), 1);

    // Dead after the winning save: the win screen stays the only one.
    Lose()->Hide();
    Settle();
    StartPlaying();
    PickUpBoxes(10);
    SaveBoxes();
    // The level is already over when the ship dies, so COMPLETE has to stay the last event and no
    // lose screen may join the win screen.
    ship->Explose();
    EXPECT_EQ(Alive(winTemplate), 1);
    EXPECT_EQ(Alive(loseTemplate), 0);
    EXPECT_EQ(analytics.Events.back(), (Event{ProgressionStatus::COMPLETE, "6"}));
    EXPECT_EQ(GameManager::STATE(), GameState::GAMEOVER);
}

TEST_F(GameManagerTest, TutorialAndBriefingDependOnTheLevelIndex)
{
    struct Case
    {
        int Level;
        bool Tutorial;
        bool Briefing;
    };
    // Index 0 is the one case with a tutorial. Indexes 5 and 6 stand on either side of the
    // briefing's limit: 5 still has one, 6 goes straight into play.
    const Case cases[] = {
        {0, true, true}, {1, false, true}, {5, false, true}, {6, false, false}, {40, false, false}};
    SignIn();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Level);
        Play(c.Level);
        EXPECT_EQ(manager->HasPanel(&tutorialTemplate), c.Tutorial);
        // On the tutorial's level the briefing comes second, so it must not exist yet here; it is
        // looked for again once the tutorial has gone.
        EXPECT_EQ(manager->HasPanel(&briefingTemplate), !c.Tutorial && c.Briefing);
        if (c.Tutorial)
        {
            EXPECT_EQ(GameManager::STATE(), GameState::PREPARE);
            // The tutorial waits at its controls step for a tap after its first 2 s.
            Frames(static_cast<int>(game::TutoUIController::M_TIME_BLOCK_S / M_FRAME_S) + 1);
            ASSERT_EQ(manager->TutorialUIController()->CurrentStep(), game::TutoState::SHOW_COMMAND);
            manager->TutorialUIController()->OnScreenClick();
            Frames(3 * static_cast<int>(M_CLIP_S / M_FRAME_S) + 2); // HIDE_COMMAND, then END
            EXPECT_FALSE(manager->HasPanel(&tutorialTemplate));
            EXPECT_TRUE(manager->HasPanel(&briefingTemplate));
        }
        if (c.Briefing)
        {
            EXPECT_EQ(GameManager::STATE(), GameState::PREPARE);
            EXPECT_EQ(manager->GameMessage()->TxtMessage->Text,
                      game::GameServices::Localise(game::GameSession::Current(), "Default.Collect") +
                          " 10 <sprite index=3>");
            DismissBriefing();
            EXPECT_FALSE(manager->HasPanel(&briefingTemplate));
        }
        // Each case must end up in play, whether it passed through two panels, one or none.
        EXPECT_EQ(GameManager::STATE(), GameState::PLAYING);
        ship->Explose();
        Lose()->Hide();
        Settle();
    }
}

TEST_F(GameManagerTest, GoalIsDrawnFromTheRecordMaxExcluded)
{
    struct Case
    {
        game::MinMaxPair Range;
        std::set<int> Goals;
    };
    // The upper bound is left out, so {5, 10} draws 5 to 9. With equal bounds that would leave
    // nothing to draw, and {8, 8} must still give 8.
    const Case cases[] = {{{5, 10}, {5, 6, 7, 8, 9}}, {{8, 8}, {8}}};
    // Index 6 has neither tutorial nor briefing, so Init goes straight to a level whose score can
    // be read.
    game::Player::Instance().CurrLevel = 6;
    for (const Case& c : cases)
    {
        services->DifficultyDatas = Records(c.Range);
        std::set<int> goals;
        // Enough starts to see each goal: if the draws are even, one of five values is missed by
        // all forty with a chance of 0.8^40, about 1 in 7,500.
        for (int start = 0; start < 40; ++start)
        {
            manager->Init();
            goals.insert(manager->CurrentGoal());
            EXPECT_EQ(Score(), "0/" + std::to_string(manager->CurrentGoal()));
        }
        // Comparing whole sets catches both a goal outside the range and one that never came up.
        EXPECT_EQ(goals, c.Goals);
    }
}

TEST_F(GameManagerTest, WinningLevelIndexFourReportsFiveAndStoresTheNextLevel)
{
    testing::NiceMock<testsupport::MockGameService> gameService;
    testing::NiceMock<testsupport::MockBoardReader> board;
    game::PlayerAuth auth;
    auth.AuthType = game::AuthTypeEnum::GOOGLE_PLAY;
    scene.AddService(std::make_unique<game::Leaderboard>(gameService, board, auth, "levels"));
    ON_CALL(gameService, IsAuthenticated()).WillByDefault(testing::Return(true));
    // A single WillOnce without Times expects exactly one call. The score is 5 for level index 4:
    // the board counts levels from one, while the analytics events below keep the index.
    EXPECT_CALL(gameService, ReportScore("levels", 5, testing::_))
        .WillOnce(
            [](const std::string&, std::int64_t, platform::GameService::DoneCallback done) { done(true); });

    SignIn();
    Play(4);
    // Index 4 still has a briefing, which holds the level in PREPARE until it is tapped away.
    DismissBriefing();
    PickUpBoxes(10);
    SaveBoxes();

    EXPECT_EQ(analytics.Events,
              (std::vector<Event>{{ProgressionStatus::START, "4"}, {ProgressionStatus::COMPLETE, "4"}}));
    EXPECT_EQ(engine::Log::LastLine(), "[GameManager.OnAddScoreToLeaderBorad] Update Score Success");
    EXPECT_EQ(game::Player::Instance().CurrLevel, 5);
    // The whole list is compared, so a second write or another key would fail too.
    EXPECT_EQ(store.Writes, (std::vector<std::pair<std::string, std::string>>{{"CurrLevel", "5"}}));
}

TEST_F(GameManagerTest, NoScoreWithoutAnAuthenticatedGameServicePlayer)
{
    struct Case
    {
        game::AuthTypeEnum AuthType;
        bool Authenticated;
    };
    // Each case breaks one of the two conditions for sending a score and keeps the other: the
    // wrong kind of sign-in, then a service that is not authenticated.
    const Case cases[] = {{game::AuthTypeEnum::ANONYMOUS, true}, {game::AuthTypeEnum::GOOGLE_PLAY, false}};
    testing::NiceMock<testsupport::MockGameService> gameService;
    testing::NiceMock<testsupport::MockBoardReader> board;
    game::PlayerAuth auth;
    scene.AddService(std::make_unique<game::Leaderboard>(gameService, board, auth, "levels"));
    // Named without arguments, the expectation covers a call with whatever values, and it holds
    // across both rounds of the loop.
    EXPECT_CALL(gameService, ReportScore).Times(0);
    for (const Case& c : cases)
    {
        // The leaderboard was built before this assignment, so it has to see changes made to auth
        // afterwards.
        auth.AuthType = c.AuthType;
        // The newest ON_CALL takes precedence, so each round replaces the answer of the one
        // before.
        ON_CALL(gameService, IsAuthenticated()).WillByDefault(testing::Return(c.Authenticated));
        StartPlaying();
        // Reset after the start, so that only lines logged by the win are counted.
        engine::Log::ResetCounts();
        PickUpBoxes(10);
        SaveBoxes();
        // Shows that the level really was won; otherwise a missing score would prove nothing.
        EXPECT_EQ(analytics.Events.back(), (Event{ProgressionStatus::COMPLETE, "6"}));
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::INFO) + engine::Log::Count(engine::LogLevel::ERROR),
                  0u);
        Win()->Hide();
        Settle();
    }
}

TEST_F(GameManagerTest, RevivalsCountUntilTheNextLevel)
{
    StartPlaying();
    for (int revival = 0; revival < 2; ++revival)
    {
        ship->Explose();
        Revive();
    }
    EXPECT_EQ(GameManager::NUM_TRIES(), 2);
    EXPECT_EQ(Alive(loseTemplate), 0);

    game::LevelStateTestWriter::Of(game::GameSession::Current()).HasRepair =
        true; // as the lose screen sets it when lives pay a revival
    ship->Explose();
    GiveUp(); // give up: home
    Settle();
    // Giving up leaves the player on the same level; only a win moves CurrLevel on.
    EXPECT_EQ(game::Player::Instance().CurrLevel, 6);
    Play(6);
    EXPECT_EQ(GameManager::NUM_TRIES(), 0);
    EXPECT_FALSE(GameManager::HAS_REPAIR());
}

TEST_F(GameManagerTest, ALevelWithoutItsDifficultyRecordDoesNotStart)
{
    // A level lost after one revival, and given up.
    StartPlaying();
    ship->Explose();
    Revive();
    ship->Explose();
    GiveUp();
    Settle();
    const std::size_t events = analytics.Events.size();

    // Five records remain, too few to reach difficulty 6 but enough for difficulty 3, which the
    // last step plays.
    services->DifficultyDatas.resize(5); // level index 9 plays difficulty 6
    engine::Log::ResetCounts();
    Play(9);

    EXPECT_EQ(GameManager::STATE(), GameState::GAMEOVER);
    EXPECT_EQ(GameManager::NUM_TRIES(), 1);
    EXPECT_EQ(manager->CurrentGoal(), 10);
    EXPECT_FALSE(manager->HasPanel(&hudTemplate));
    // No START may be sent for a level that never began.
    EXPECT_EQ(analytics.Events.size(), events);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 1u); // the missing record, named
    EXPECT_EQ(engine::Log::LastLine(),
              "[GameManager.Init] Level index 9 not started: its difficulty record is missing");
    // The home screen is back instead.
    ASSERT_NE(Home(), nullptr);
    EXPECT_TRUE(Home()->IsOpen());

    // A refused start must not block the next one.
    Play(8); // difficulty 3 is there
    EXPECT_EQ(GameManager::STATE(), GameState::PLAYING);
}

TEST_F(GameManagerTest, OutcomeCountsEveryBoxLoadedAndTheLevelTime)
{
    std::vector<game::LevelOutcome> ended;
    Subscriptions.Add(manager->SignalLevelEnded.Connect(
        [&](const game::LevelOutcome& outcome) { ended.push_back(outcome); }));
    StartPlaying(7);
    const double before = manager->Outcome().GameTime; // the home screen's exit, since the start
    PickUpBoxes(3);
    SaveBoxes();
    Frames(50);
    PickUpBoxes(2);
    // The ship dies with 2 boxes aboard: 3 + 2 = 5 picked up, but only 3 saved.
    ship->Explose();

    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].Level, 7);
    EXPECT_EQ(ended[0].Goal, 10);
    EXPECT_EQ(ended[0].BoxesPickedUp, 5);
    EXPECT_EQ(ended[0].BoxesSaved, 3);
    EXPECT_FALSE(ended[0].Won);
    // Only the 50 frames may add to the time; picking up and saving take none.
    EXPECT_NEAR(ended[0].GameTime, before + 50 * M_FRAME_S, 1e-4);
    EXPECT_THAT(ended[0].ToLine(), testing::StartsWith("level 7: goal 10, picked up 5, saved 3, lost, "));

    Revive();
    // The revival carries the same tallies on: 5 + 7 = 12 picked up. The 2 boxes kept aboard and
    // these 7 are saved together, so 3 + 9 = 12 passes the goal, and the signal fires a second
    // time for the same level.
    PickUpBoxes(7);
    SaveBoxes();
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_TRUE(ended[1].Won);
    EXPECT_EQ(ended[1].BoxesPickedUp, 12);
    EXPECT_EQ(ended[1].BoxesSaved, 12);
}

} // namespace
