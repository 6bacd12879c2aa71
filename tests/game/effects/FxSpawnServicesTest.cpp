// The explosion pool: copies are reused once their effect has switched them off, the pool
// grows while every copy plays, and the game controller places each explosion.
#include "game/effects/FxSpawnServices.h"
#include "game/flow/GameManager.h"
#include "game/session/GameSession.h"
#include "scene/SceneServices.h"

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Checks the explosion pool through a real scene: explosions are asked for through the game
// manager, and the tests then read the pool's list of copies. A copy's active flag decides its
// reuse, so the tests switch copies off by hand to say that an effect has ended. The last test
// calls the pool directly to see a copy before anyone places it.
class FxSpawnServicesTest : public ::testing::Test
{
protected:
    FxSpawnServicesTest()
    {
        pool = &scene.CreateObject("Explosions").AddComponent<game::FxSpawnServices>();
        pool->Template = &effect;
        engine::GameObject& controller = scene.CreateObject("GameManager");
        // The controller stays inactive until the manager has its pool, so it never becomes active
        // without one.
        controller.SetActive(false);
        manager = &controller.AddComponent<game::GameManager>();
        manager->ExplosionSpawnServices = pool;
        controller.SetActive(true);
    }

    // Each copy's effect has played: it switches itself off.
    void EndEffects()
    {
        // The template's builder is empty, so no copy would switch itself off here.
        for (engine::GameObject* copy : pool->Objects())
            copy->SetActive(false);
    }

    // Members are built in this order and destroyed in reverse: the template outlives the scene
    // whose pool points to it, and the services exist before the constructor body adds objects.
    engine::Template effect{"Explosion", [](engine::GameObject&) {}};
    engine::Scene scene;
    engine::Loop loop{scene};
    game::GameSession& session = *scene::AddSceneServices(scene, loop, {}, {}).Session;
    game::FxSpawnServices* pool = nullptr;
    game::GameManager* manager = nullptr;
};

TEST_F(FxSpawnServicesTest, ThreeExplosionsMakeThreeCopiesThenReuseThem)
{
    for (int i = 0; i < 3; ++i)
        manager->PlayExplosionFx({float(i), 2.0f});
    ASSERT_EQ(pool->Objects().size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(pool->Objects()[i]->ActiveSelf());
        EXPECT_EQ(pool->Objects()[i]->GetTransform().Position(), glm::vec3(i, 2, 0));
        EXPECT_EQ(pool->Objects()[i]->GetTransform().Parent(), nullptr);
    }

    EndEffects();
    const std::vector<engine::GameObject*> first = pool->Objects();
    for (int i = 0; i < 3; ++i)
        manager->PlayExplosionFx({-5.0f, float(i)});
    // Same pointers in the same order: the second round added no copy.
    EXPECT_EQ(pool->Objects(), first);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(first[i]->GetTransform().Position(), glm::vec3(-5, i, 0));
}

TEST_F(FxSpawnServicesTest, ACopyThatNeverEndsIsNeverReused)
{
    manager->PlayExplosionFx({0.0f, 0.0f});
    manager->PlayExplosionFx({1.0f, 0.0f});
    pool->Objects()[1]->SetActive(false); // only the second one ended
    // Copy 1 is off, so it moves to x = 2; the next call finds copies 0 and 1 both playing and
    // adds copy 2 at x = 3.
    manager->PlayExplosionFx({2.0f, 0.0f});
    manager->PlayExplosionFx({3.0f, 0.0f});
    ASSERT_EQ(pool->Objects().size(), 3u);
    EXPECT_EQ(pool->Objects()[0]->GetTransform().Position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(pool->Objects()[1]->GetTransform().Position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(pool->Objects()[2]->GetTransform().Position(), glm::vec3(3, 0, 0));
}

TEST_F(FxSpawnServicesTest, ANewCopyStartsSwitchedOffAndADisabledPoolWakesUp)
{
    pool->SetEnabled(false);
    engine::GameObject& copy = pool->GetObject();
    EXPECT_TRUE(pool->Enabled());
    EXPECT_FALSE(copy.ActiveSelf()); // its effect starts where the caller puts it
    // Nobody switched the copy on, so it still counts as free and is handed out again.
    EXPECT_EQ(&pool->GetObject(), &copy);

    pool->Destroy();
    EXPECT_TRUE(pool->Objects().empty());
    EXPECT_FALSE(pool->Enabled());
    EXPECT_TRUE(copy.IsDestroyed());
}

} // namespace
