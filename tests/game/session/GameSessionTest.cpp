// The run's shared state: the current session is the newest live one, a new session is a
// fresh run, and Reset brings every value and single instance back to a fresh run's.
#include "game/session/GameSession.h"
#include "game/core/GameState.h"
#include "support/LevelStateTestWriter.h"

#include "game/flow/GameManager.h"
#include "game/profile/Player.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{

using game::GameSession;

// The tests make sessions, change their state and check what the global accessors then answer.
// Player::Instance and GameManager::STATE go through the current session, so a nested session
// hides the outer one's values and its end brings them back. Level state is set through the test
// writer and read back through the session.
TEST(GameSession, TheNewestLiveSessionIsCurrentAndAFreshRun)
{
    GameSession outer;
    game::LevelStateTestWriter::Of(outer).State = game::GameState::PLAYING;
    game::Player::Instance().CurrLevel = 7;
    {
        GameSession inner;
        EXPECT_EQ(&GameSession::Current(), &inner);
        EXPECT_EQ(game::GameManager::STATE(), game::GameState::PREPARE);
        EXPECT_EQ(game::Player::Instance().CurrLevel, 0);
    }
    EXPECT_EQ(&GameSession::Current(), &outer);
    EXPECT_EQ(game::GameManager::STATE(), game::GameState::PLAYING);
    EXPECT_EQ(game::Player::Instance().CurrLevel, 7);
}

// Scenes of one test may end out of order: the chain of sessions stays whole.
TEST(GameSession, ASessionEndingBeforeALaterOneLeavesTheChainWhole)
{
    GameSession outer;
    auto first = std::make_unique<GameSession>();
    auto second = std::make_unique<GameSession>();
    // The first session ends while it is the middle link. If the second still pointed to it,
    // ending the second would make a dead session current.
    first.reset();
    EXPECT_EQ(&GameSession::Current(), second.get());
    second.reset();
    EXPECT_EQ(&GameSession::Current(), &outer);
}

TEST(GameSession, ResetBringsBackAFreshRun)
{
    GameSession session;
    game::LevelStateTestWriter::Of(session).State = game::GameState::GAMEOVER;
    game::LevelStateTestWriter::Of(session).NumTries = 2;
    game::LevelStateTestWriter::Of(session).HasRepair = true;
    session.ActiveZoom = true;
    session.ShipThrust = 1000.0f;
    session.LevelBounds.SetMinMax({-10.0f, -10.0f, 0.0f}, {10.0f, 10.0f, 0.0f});
    // This reference is good only until Reset, which drops the player it refers to.
    game::Player& before = game::Player::Instance();
    before.Gold = 50;

    session.Reset();
    EXPECT_EQ(session.Level().State, game::GameState::PREPARE);
    EXPECT_EQ(session.Level().NumTries, 0);
    EXPECT_FALSE(session.Level().HasRepair);
    EXPECT_FALSE(session.ActiveZoom);
    EXPECT_EQ(session.ShipThrust, GameSession::M_INITIAL_SHIP_THRUST);
    EXPECT_EQ(session.LevelBounds.Size(), glm::vec3(0.0f));
    // Find must come before Instance, which makes a new player when there is none; the other way
    // round, Find would no longer give null.
    EXPECT_EQ(session.Find<game::Player>(), nullptr);
    EXPECT_EQ(game::Player::Instance().Gold, 0);
}

TEST(GameSession, SingleInstancesAreMadeOnceAndReplacedOnInstall)
{
    // A type local to the test, so nothing else can have put one in the session.
    struct Counter
    {
        int Value = 0;
    };
    GameSession session;
    EXPECT_EQ(session.Find<Counter>(), nullptr);
    session.Single<Counter>().Value = 3;
    // Still 3, not 0: the second call gave the same object.
    EXPECT_EQ(session.Single<Counter>().Value, 3);
    session.Install(std::make_unique<Counter>(Counter{9}));
    EXPECT_EQ(session.Single<Counter>().Value, 9);
    session.Drop<Counter>();
    EXPECT_EQ(session.Find<Counter>(), nullptr);
}

} // namespace
