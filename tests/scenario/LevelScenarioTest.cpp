// Whole levels through the runtime the player runs, headless and seeded: the autopilot
// winning the first level, deaths, the edge wrap and an overshooting delivery.
#include "PlayedRuntimeFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiText.h"
#include "game/core/GameState.h"
#include "game/flow/GameManager.h"
#include "game/pickups/Collectible.h"
#include "game/screens/TopIGController.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/world/LevelGenerator.h"

#include <gtest/gtest.h>

namespace
{

// Each test opens a level, then moves the ship by setting its position instead of steering, and
// reads the result from the manager, the ship or the last outcome signalled. Open must come first,
// since the helpers reach through the manager and ship of a running level.
class LevelScenarioTest : public PlayedRuntimeFixture
{
protected:
    // Opens the runtime on a development start of `level`, seeded, and runs until the
    // level is in play.
    void Open(int level, bool autopilot)
    {
        app::AppOptions options;
        options.Level = level;
        options.Autopilot = autopilot;
        options.Seed = 1;
        OpenRuntime(options);
        // Connected after OpenRuntime, because Manager() reads the runtime created there, and
        // before any frame runs, so no ending is missed.
        Subscriptions.Add(Manager().SignalLevelEnded.Connect([this](const game::LevelOutcome& outcome) {
            ++m_endings;
            m_outcome = outcome;
        }));
        // Errors logged while the runtime opened are left out of a test's later count; those from
        // the level's opening frames are in it.
        engine::Log::ResetCounts();
        RunUntil([] { return game::GameManager::STATE() == game::GameState::PLAYING; }, 60 * 20);
        // A failed assertion here leaves only Open, not the test that called it.
        ASSERT_EQ(game::GameManager::STATE(), game::GameState::PLAYING);
    }

    game::SpaceShipBase& Ship() { return *game::GameManager::SPACESHIP(); }
    engine::Transform& ShipTransform() { return Ship().SpaceShipController->GetTransform(); }

    // Puts the ship on the live box; the next physics step picks it up.
    void FlyOntoLiveBox()
    {
        // Takes the first active box, so repeated calls gather several only as long as a picked-up
        // box stops being active. Returning right after the frames run also avoids walking on
        // through a list they may have changed.
        for (game::Collectible* collectible : Manager().LevelGenerator->AllCollectible())
            if (collectible->Object().ActiveInHierarchy() &&
                collectible->Type == game::LevelObjectTypeEnum::COLLECTIBLE)
            {
                ShipTransform().SetPosition(collectible->GetTransform().Position());
                Run(2);
                return;
            }
        FAIL() << "no live box";
    }
    void FlyOntoTower()
    {
        ShipTransform().SetPosition(Manager().TourControlTransform->Position());
        Run(2);
    }

    // A count rather than a flag, so that a level ending twice shows up.
    int m_endings = 0;
    game::LevelOutcome m_outcome;
    engine::Connections Subscriptions; // what the test listens to
};

TEST_F(LevelScenarioTest, AutopilotWinsTheFirstLevel)
{
    Open(0, true);
    ASSERT_TRUE(RunUntil([this] { return m_endings > 0; }, 60 * 180))
        << "three minutes of play without an end";
    EXPECT_TRUE(m_outcome.Won);
    EXPECT_GE(m_outcome.BoxesSaved, m_outcome.Goal);
    EXPECT_GE(m_outcome.BoxesPickedUp, m_outcome.BoxesSaved);
    EXPECT_EQ(game::GameManager::STATE(), game::GameState::GAMEOVER);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u) << engine::Log::LastLine();
}

TEST_F(LevelScenarioTest, DeathWhileCarryingKeepsTheBoxesAndASecondDeathIsIgnored)
{
    Open(6, false);
    FlyOntoLiveBox();
    FlyOntoLiveBox();
    ASSERT_EQ(Manager().CurrentItemsOnBoard(), 2);

    // No frame runs between the two calls, so the second meets a ship that has only just died; the
    // ten frames after them give a second ending time to appear.
    Ship().Explose();
    Ship().Explose();
    Run(10);
    EXPECT_EQ(m_endings, 1);
    EXPECT_FALSE(m_outcome.Won);
    EXPECT_EQ(m_outcome.BoxesPickedUp, 2);
    EXPECT_EQ(game::GameManager::STATE(), game::GameState::GAMEOVER);
    EXPECT_EQ(Manager().CurrentItemsOnBoard(), 2) << "a revival goes on with the boxes aboard";
    EXPECT_TRUE(Ship().IsDead());
    EXPECT_TRUE(Ship().SpaceShipController->IsStoping());

    // A dead ship touching the tower saves nothing.
    FlyOntoTower();
    // Two boxes are still aboard here, so zero shows that the delivery itself was refused.
    EXPECT_EQ(Manager().NumCollected(), 0);
}

TEST_F(LevelScenarioTest, OvershootingDeliveryShowsTheSavedCountAloneAndWins)
{
    Open(6, false);
    const int goal = Manager().CurrentGoal();
    // One box more than the goal: with a goal of 5, six are carried and the score text must be
    // exactly "6".
    for (int box = 0; box < goal + 1; ++box)
        FlyOntoLiveBox();
    ASSERT_EQ(Manager().CurrentItemsOnBoard(), goal + 1);
    FlyOntoTower();
    EXPECT_EQ(Manager().TopIGController()->TxtScore->Text, std::to_string(goal + 1));
    EXPECT_EQ(m_endings, 1);
    EXPECT_TRUE(m_outcome.Won);
}

TEST_F(LevelScenarioTest, LeavingTheFieldComesBackAtTheOppositeEdge)
{
    Open(6, false);
    const glm::vec3 min = game::LevelGenerator::BOUNDS().Min();
    const glm::vec3 max = game::LevelGenerator::BOUNDS().Max();
    struct Edge
    {
        const char* Name;
        glm::vec2 Start;    // just inside the edge
        float Heading;      // degrees of the nose, anticlockwise from +y
        glm::vec2 Expected; // where it must come back in, to 1 unit
        // Index into the position, 0 for x and 1 for y; the wrap is judged on this coordinate
        // alone.
        int Axis;
    };
    const Edge edges[] = {
        {"right", {max.x - 0.5f, 3.0f}, -90.0f, {min.x, 3.0f}, 0},
        {"left", {min.x + 0.5f, 3.0f}, 90.0f, {max.x, 3.0f}, 0},
        {"top", {-4.0f, max.y - 0.5f}, 0.0f, {-4.0f, min.y}, 1},
        {"bottom", {-4.0f, min.y + 0.5f}, 180.0f, {-4.0f, max.y}, 1},
    };
    for (const Edge& edge : edges)
    {
        Ship().Reset();
        ShipTransform().SetPosition({edge.Start, 0.0f});
        // For the right edge -90 + 90 gives 0, the nose along +x; for the top 0 + 90 gives 90,
        // along +y.
        ShipTransform().SetAngleZ(edge.Heading + 90.0f); // AngleZ is the right axis's angle from +x
        Run(2);
        // Start and Expected differ on one axis only, so this is a unit vector straight out of the
        // field: for the right edge (-1, 0) turned round to (1, 0).
        const glm::vec2 outward = glm::normalize(edge.Expected - edge.Start) * -1.0f;
        Ship().SpaceShipController->SpaceShipRb->SetVelocity(outward * 10.0f);
        bool wrapped = false;
        // Looks after every frame, because the ship flies on from the edge where it comes in and a
        // single look at the end could find it too far away.
        for (int step = 0; step < 60 && !wrapped; ++step)
        {
            Run(1);
            const glm::vec2 position(ShipTransform().Position());
            wrapped = std::abs(position[edge.Axis] - edge.Expected[edge.Axis]) < 1.0f;
        }
        EXPECT_TRUE(wrapped) << edge.Name;
        const glm::vec2 velocity = Ship().SpaceShipController->SpaceShipRb->Velocity();
        // The speed along the outward direction starts at 10; more than 5 allows some slowing,
        // while a ship bounced back would give a negative value.
        EXPECT_GT(glm::dot(velocity, outward), 5.0f) << edge.Name << ": it flies on the same way";
    }
}

} // namespace
