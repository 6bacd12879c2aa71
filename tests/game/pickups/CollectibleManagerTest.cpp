// The collectible manager over a pool of pickups in the level generator's shared list:
// the booster countdown in physics steps, the choice of free pickups, their release, and
// pirates taking pickups through real trigger callbacks.
#include "game/pickups/CollectibleManager.h"
#include "scene/SceneServices.h"

#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/pickups/Collectible.h"
#include "game/world/LevelGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using game::Collectible;
using game::LevelObjectTypeEnum;

bool IsBooster(LevelObjectTypeEnum type)
{
    return type == LevelObjectTypeEnum::BOOSTER_SHIELD || type == LevelObjectTypeEnum::BOOSTER_SPEED_UP ||
           type == LevelObjectTypeEnum::BOOSTER_IEM;
}

class CollectibleManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
        engine::Time::Reset();
        engine::Random::Seed(42);
        generator = &scene.CreateObject("LevelGenerator").AddComponent<game::LevelGenerator>();
        manager = &scene.CreateObject("CollectibleManager").AddComponent<game::CollectibleManager>();
        Subscriptions.Add(
            manager->SignalOnGenerateCollectible.Connect([this](Collectible* c) { generated.push_back(c); }));
        record.RespawnBooster = {5000, 8001};
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // Pickups laid out 10 apart along x, hidden, in the generator's list.
    void MakePool(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            engine::GameObject& object = scene.CreateObject("Collectible" + std::to_string(i));
            object.GetTransform().SetPosition({10.0f * static_cast<float>(i), 0.0f, 0.0f});
            object.AddComponent<engine::CircleCollider>(1.0f).SetIsTrigger(true);
            generator->AllCollectible().push_back(&object.AddComponent<Collectible>());
            object.SetActive(false);
        }
    }

    // Physics steps until a pickup goes live or the limit passes; the steps counted.
    int StepsUntilGenerated(int limit)
    {
        const std::size_t before = generated.size();
        for (int step = 1; step <= limit; ++step)
        {
            manager->ForceFixedUpdate();
            if (generated.size() > before)
                return step;
        }
        return -1;
    }

    // The player's ship body or a pirate flies into a pickup; as the game controller does
    // on the report, the pickup is then handed back.
    void TakenBy(const std::string& name, Collectible& collectible)
    {
        engine::GameObject& visitor = scene.CreateObject(name);
        visitor.GetTransform().SetPosition(collectible.GetTransform().Position() + glm::vec3(0, 5, 0));
        visitor.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        visitor.AddComponent<engine::CircleCollider>(0.5f);
        world.Step(0.02f);
        visitor.GetTransform().SetPosition(collectible.GetTransform().Position());
        world.Step(0.02f);
        scene.Destroy(visitor);
        scene.FlushDestroyed();
    }

    std::size_t LiveCount() const
    {
        return std::count_if(generator->AllCollectible().begin(), generator->AllCollectible().end(),
                             [](Collectible* c) { return c->Object().ActiveSelf(); });
    }

    engine::Scene scene;
    engine::Loop loop{scene};
    engine::PhysicsWorld& world = *scene::AddSceneServices(scene, loop, {}, {}).Physics;
    game::LevelGenerator* generator = nullptr;
    game::CollectibleManager* manager = nullptr;
    game::DifficultyData record;
    std::vector<Collectible*> generated;
    engine::Connections Subscriptions; // what the test listens to
};

TEST_F(CollectibleManagerTest, FirstBoosterAfterFiveToEightSecondsAndNoNextUntilTaken)
{
    MakePool(4);
    float shortest = 8.0f, longest = 5.0f; // the draws cover the range, not one end of it
    for (int seed = 0; seed < 20; ++seed)
    {
        engine::Random::Seed(seed);
        generated.clear();
        manager->Init(record, generator->AllCollectible());
        const float delay = manager->TimeBoosterSpam();
        EXPECT_GE(delay, 5.0f);
        EXPECT_LE(delay, 8.0f);
        shortest = std::min(shortest, delay);
        longest = std::max(longest, delay);

        // Counted in physics steps: the booster comes with the first step past the delay.
        const int steps = StepsUntilGenerated(1000);
        ASSERT_GT(steps, 0) << "seed " << seed;
        EXPECT_GT(steps * 0.02f, delay - 1e-3f) << "seed " << seed;
        EXPECT_LE(steps * 0.02f, delay + 0.02f + 1e-3f) << "seed " << seed;
        Collectible* booster = generated.back();
        EXPECT_TRUE(IsBooster(booster->Type)) << "seed " << seed;
        EXPECT_TRUE(booster->Object().ActiveSelf());

        // While it stands, no countdown runs.
        EXPECT_FALSE(manager->ShouldSpawnBooster());
        EXPECT_EQ(StepsUntilGenerated(1000), -1);

        booster->Object().SetActive(false);
        manager->ReleaseCollectible(booster);
        EXPECT_TRUE(manager->ShouldSpawnBooster());
        EXPECT_EQ(manager->BoosterSpawnTimer(), 0.0f);
        const int next = StepsUntilGenerated(1000);
        EXPECT_GT(next * 0.02f, 5.0f - 1e-3f);
        EXPECT_LE(next * 0.02f, 8.02f + 1e-3f);
        for (Collectible* c : generator->AllCollectible())
            c->Object().SetActive(false);
    }
    EXPECT_LT(shortest, 6.0f);
    EXPECT_GT(longest, 7.0f);
}

TEST_F(CollectibleManagerTest, EveryBoosterKindComes)
{
    MakePool(4);
    std::vector<LevelObjectTypeEnum> seen;
    manager->Init(record, generator->AllCollectible());
    for (int round = 0; round < 60; ++round)
    {
        ASSERT_GT(StepsUntilGenerated(1000), 0);
        seen.push_back(generated.back()->Type);
        manager->ReleaseCollectible(generated.back());
    }
    for (LevelObjectTypeEnum type : {LevelObjectTypeEnum::BOOSTER_SHIELD,
                                     LevelObjectTypeEnum::BOOSTER_SPEED_UP, LevelObjectTypeEnum::BOOSTER_IEM})
        EXPECT_NE(std::find(seen.begin(), seen.end(), type), seen.end()) << static_cast<int>(type);
}

TEST_F(CollectibleManagerTest, TakenBoxIsNeverChosenAgainAndPoolStaysWhole)
{
    MakePool(3);
    manager->Init(record, generator->AllCollectible());
    manager->GenerateCollectible(LevelObjectTypeEnum::COLLECTIBLE);
    const float delay = manager->TimeBoosterSpam();
    // 200 rounds of one physics step: 4 s, shorter than the shortest booster delay.
    for (int round = 0; round < 200; ++round)
    {
        manager->ForceFixedUpdate();
        Collectible* taken = generated.back();
        EXPECT_EQ(taken->Type, LevelObjectTypeEnum::COLLECTIBLE);
        TakenBy("Main", *taken);
        ASSERT_FALSE(taken->Object().ActiveSelf());

        // A new box first, then the taken one back to the pool.
        manager->GenerateCollectible(LevelObjectTypeEnum::COLLECTIBLE);
        EXPECT_NE(generated.back(), taken) << "round " << round;
        const float timer = manager->BoosterSpawnTimer();
        manager->ReleaseCollectible(taken);
        // A released box leaves the booster countdown alone.
        EXPECT_EQ(manager->BoosterSpawnTimer(), timer);
        EXPECT_EQ(manager->TimeBoosterSpam(), delay);

        // Every pickup is either free or the live box.
        std::vector<int> free = manager->AllCollectibleIndexAvailable();
        std::sort(free.begin(), free.end());
        EXPECT_EQ(std::adjacent_find(free.begin(), free.end()), free.end());
        EXPECT_EQ(free.size(), 2u);
        EXPECT_EQ(LiveCount(), 1u);
    }
    EXPECT_TRUE(manager->ShouldSpawnBooster());
}

TEST_F(CollectibleManagerTest, PirateConsumingABoosterRestartsTheCountdown)
{
    MakePool(4);
    manager->Init(record, generator->AllCollectible());
    manager->GenerateCollectible(LevelObjectTypeEnum::COLLECTIBLE);
    ASSERT_GT(StepsUntilGenerated(1000), 0);
    Collectible* booster = generated.back();
    ASSERT_TRUE(IsBooster(booster->Type));

    // No countdown runs while the booster stands.
    for (int i = 0; i < 100; ++i)
        manager->ForceFixedUpdate();
    TakenBy("Pirate_1", *booster);
    EXPECT_FALSE(booster->Object().ActiveSelf());
    manager->ReleaseCollectible(booster);

    EXPECT_TRUE(manager->ShouldSpawnBooster());
    EXPECT_EQ(manager->BoosterSpawnTimer(), 0.0f);
    EXPECT_GE(manager->TimeBoosterSpam(), 5.0f);
    EXPECT_LE(manager->TimeBoosterSpam(), 8.0f);
    EXPECT_EQ(manager->AllCollectibleIndexAvailable().size(), 3u); // only the box is live
    const int steps = StepsUntilGenerated(1000);
    EXPECT_GT(steps * 0.02f, 5.0f - 1e-3f);
}

TEST_F(CollectibleManagerTest, InitFreesTheWholePoolAgain)
{
    MakePool(5);
    manager->Init(record, generator->AllCollectible());
    manager->GenerateCollectible(LevelObjectTypeEnum::COLLECTIBLE);
    manager->GenerateCollectible(LevelObjectTypeEnum::BOOSTER_IEM);
    ASSERT_EQ(manager->AllCollectibleIndexAvailable().size(), 3u);

    manager->Init(record, generator->AllCollectible());
    std::vector<int> free = manager->AllCollectibleIndexAvailable();
    std::sort(free.begin(), free.end());
    EXPECT_EQ(free, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(manager->ShouldSpawnBooster());
    EXPECT_EQ(manager->BoosterSpawnTimer(), 0.0f);
}

TEST_F(CollectibleManagerTest, EmptyPoolLogsOnceAndMakesNothingLive)
{
    struct Case
    {
        int pool;
        int boxes; // boxes asked for
    };
    for (Case c : {Case{0, 3}, Case{1, 4}})
    {
        generator->AllCollectible().clear();
        generated.clear();
        MakePool(c.pool);
        engine::Log::ResetCounts();
        manager->Init(record, generator->AllCollectible());
        for (int i = 0; i < c.boxes; ++i)
            manager->GenerateCollectible(LevelObjectTypeEnum::COLLECTIBLE);
        // The booster countdown runs out on the same empty pool.
        StepsUntilGenerated(1000);

        EXPECT_EQ(generated.size(), static_cast<std::size_t>(c.pool)) << "pool " << c.pool;
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u) << "pool " << c.pool;
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u);
    }
}

} // namespace
