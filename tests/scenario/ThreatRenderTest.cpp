// Missiles and pirates drawn headless as the app draws them, at the reference size and at
// half of it: each missile kind homing on the ship with the markers of those off screen,
// and pirates closing on a box (written to the test's temporary folder, to look at).
#include "RenderedSceneFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/WorldRenderer.h"
#include "game/markers/Marker.h"
#include "game/markers/MarkersServices.h"
#include "game/opponents/EnemiesSpawnServices.h"
#include "game/opponents/LaunchPlacement.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/opponents/PirateManager.h"
#include "game/opponents/SimpleAgentScript.h"
#include "game/pickups/Collectible.h"
#include "game/ship/SpaceShipBase.h"
#include "game/world/LevelGenerator.h"

#include <string>

namespace
{

// A delay of 100,000,000 ms is nearly 28 hours, far beyond the few dozen frames a test steps. Max
// sits one above Min, so the range is not empty.
constexpr game::MinMaxPair M_NEVER{100000000, 100000001}; // ms: a timer that does not fire here

// Each test calls StartQuietLevel first, then places its own threats by hand and steps only a few
// frames, so the picture shows the staged positions barely changed.
class ThreatRenderTest : public RenderedSceneFixture
{
protected:
    // The hardest level with its own launches held back, the ship at the origin nose up.
    void StartQuietLevel()
    {
        ASSERT_TRUE(StartLevel(179));
        // A local copy is altered, and both spawning services are then initialised again with it;
        // the timers set by StartLevel would otherwise add threats the tests do not count.
        game::DifficultyData quiet = m_game.GameManager->CurrentDifficulty();
        quiet.RespawnMissiles1 = quiet.RespawnMissiles2 = quiet.RespawnMissiles3 = M_NEVER;
        quiet.RespawnPirate = M_NEVER;
        m_game.GameManager->EnemiesSpawnServices->Init(quiet, m_game.LevelGenerator->Threats());
        m_game.GameManager->PirateManager->Init(quiet, m_game.LevelGenerator->Threats());
        Frames(1);
    }

    // Reuses the first dead missile of the wanted type from the level's own list, so two launches
    // of one type need two dormant missiles. A failed search marks the test as failed but does not
    // stop it, since a reference must still be returned.
    game::MissileControllerV2& Launch(game::MissileTypeEnum type, glm::vec2 at)
    {
        for (game::MissileControllerV2* missile : m_game.LevelGenerator->AllMissiles())
            if (missile->MissileType == type && missile->IsDead())
            {
                // The position comes first: the heading towards the ship is worked out from where
                // the missile stands.
                missile->GetTransform().SetPosition(glm::vec3(at, 0.0f));
                game::FaceTowards(missile->GetTransform(),
                                  glm::vec2(m_game.SpaceShip->GetTransform().Position()));
                missile->Init();
                return *missile;
            }
        ADD_FAILURE() << "no dormant missile of level " << static_cast<int>(type) + 1;
        return *m_game.LevelGenerator->AllMissiles().front();
    }

    bool Screenshot(const char* what)
    {
        // The base class must be named here, because this overload hides the inherited one.
        return RenderedSceneFixture::Screenshot(ScreenshotPath("threats", what));
    }

    // Counts every activated marker in the list, whatever it points at, so callers compare against
    // an earlier count.
    std::size_t ThreatMarkers() const
    {
        std::size_t count = 0;
        for (const game::Marker* marker : m_game.GameManager->MarkersServices->ListMarker())
            count += marker->IsActivated() ? 1u : 0u;
        return count;
    }
};

TEST_P(ThreatRenderTest, EachMissileKindHomingWithTheMarkersOfThoseOffScreen)
{
    StartQuietLevel();
    const glm::vec2 ship(m_game.SpaceShip->GetTransform().Position());
    // Two of each type: the first three start about 15 to 18 units from the ship, the last three
    // about 46 to 48.
    Launch(game::MissileTypeEnum::MISSILE_TYPE_1, ship + glm::vec2(-7.0f, 13.0f));
    Launch(game::MissileTypeEnum::MISSILE_TYPE_2, ship + glm::vec2(7.0f, 16.0f));
    Launch(game::MissileTypeEnum::MISSILE_TYPE_3, ship + glm::vec2(6.0f, -15.0f));
    Launch(game::MissileTypeEnum::MISSILE_TYPE_1, ship + glm::vec2(-35.0f, 30.0f));
    Launch(game::MissileTypeEnum::MISSILE_TYPE_2, ship + glm::vec2(40.0f, -25.0f));
    Launch(game::MissileTypeEnum::MISSILE_TYPE_3, ship + glm::vec2(-20.0f, -44.0f));
    // Read before any frame runs, so markers already active cancel out: with 2 here, the test
    // expects 8 after 18 frames.
    const std::size_t before = ThreatMarkers();
    Frames(18);
    EXPECT_EQ(ThreatMarkers(), before + 6u) << "every missile within reach is marked";
    ASSERT_TRUE(Screenshot("missiles"));
    EXPECT_FALSE(m_game.SpaceShip->IsDead());
}

TEST_P(ThreatRenderTest, PiratesClosingOnABox)
{
    StartQuietLevel();
    game::Collectible* box = nullptr;
    // The loop does not stop at a match, so the last active collectible is used.
    for (game::Collectible* pickup : m_game.LevelGenerator->AllCollectible())
        if (pickup->Object().ActiveInHierarchy() && pickup->Type == game::LevelObjectTypeEnum::COLLECTIBLE)
            box = pickup;
    ASSERT_NE(box, nullptr);
    const glm::vec2 ship(m_game.SpaceShip->GetTransform().Position());
    box->GetTransform().SetPosition(glm::vec3(ship + glm::vec2(2.0f, 14.0f), 0.0f));
    game::PirateManager& pirates = *m_game.GameManager->PirateManager;
    pirates.ChangeTarget(&box->GetTransform());
    pirates.ShowPirate();
    pirates.ShowPirate();
    // Stops the test here if either pirate is absent, since both are indexed next.
    ASSERT_EQ(pirates.ActiveObject().size(), 2u);
    // Replaces the spawn positions: the pirates start about 8.9 and 6.7 units from the box, and
    // must not reach it within 12 frames.
    pirates.ActiveObject()[0]->GetTransform().SetPosition(glm::vec3(ship + glm::vec2(-6.0f, 10.0f), 0.0f));
    pirates.ActiveObject()[1]->GetTransform().SetPosition(glm::vec3(ship + glm::vec2(8.0f, 17.0f), 0.0f));
    Frames(12);
    EXPECT_TRUE(box->Object().ActiveInHierarchy()) << "not reached yet";
    ASSERT_TRUE(Screenshot("pirates"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThreatRenderTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(540, 960)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             // Names each run by its size, such as 1080x1920.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
