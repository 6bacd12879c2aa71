// The services object: the difficulties shipped with the game for a development start,
// the lookup by level index, and texts before the translations are made.
#include "game/services/GameServices.h"
#include "game/session/GameSession.h"
#include "scene/SceneServices.h"

#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

TEST(GameServicesTest, DefaultDifficultiesCoverTheTable)
{
    engine::Scene scene;
    engine::Loop loop{scene};
    scene::AddSceneServices(scene, loop, {}, {}); // a fresh run
    auto& services = scene.CreateObject("GameServices").AddComponent<game::GameServices>();
    ASSERT_EQ(game::GameServices::Instance(), &services);
    ASSERT_TRUE(services.LoadDefaultDifficulties());
    ASSERT_EQ(services.DifficultyDatas.size(), 12u);

    const std::optional<game::DifficultyData> level9 = services.GetDifficulytData(9);
    ASSERT_TRUE(level9);
    EXPECT_EQ(*level9, services.DifficultyDatas[5]);
    EXPECT_EQ(services.GetDifficulytData(500), services.DifficultyDatas.back());
    EXPECT_EQ(&game::GameServices::DIFFICULTY_PER_LEVELS, &game::DifficultyTable::DIFFICULTY_PER_LEVELS);
}

TEST(GameServicesTest, TextsAreEmptyUntilTheTranslationsAreMade)
{
    engine::Scene scene;
    engine::Loop loop{scene};
    scene::AddSceneServices(scene, loop, {}, {}); // a fresh run
    scene.CreateObject("GameServices").AddComponent<game::GameServices>();
    EXPECT_EQ(game::GameServices::Localise(game::GameSession::Current(), "Default.Collect"), "");
}

} // namespace
