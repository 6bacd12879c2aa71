// A background offset by the ship's place in the map, while playing.
#include "game/camera/SimpleParallax.h"
#include "game/core/GameState.h"
#include "game/session/GameSession.h"
#include "scene/SceneServices.h"
#include "support/LevelStateTestWriter.h"

#include "game/flow/GameManager.h"
#include "game/ship/SpaceShipBase.h"
#include "game/world/LevelGenerator.h"

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using game::GameManager;
using game::GameState;

// Hangs a background under a camera in a fresh scene whose session is already in play. A test
// moves the ship or changes the state, runs a frame, then reads the background's place inside its
// parent.
class SimpleParallaxTest : public ::testing::Test
{
protected:
    SimpleParallaxTest()
    {
        engine::Time::Reset();
        game::LevelStateTestWriter::Of(Session).State = GameState::PLAYING;
        Session.LevelBounds.SetMinMax({-50.0f, -80.0f, 0.0f}, {50.0f, 80.0f, 0.0f});
        ship = &scene.CreateObject("SpaceShip").AddComponent<game::SpaceShipBase>();
        engine::Transform& camera = scene.CreateObject("MainCamera").GetTransform();
        // Off the origin, so a background placed in world space would miss the expected local
        // offsets.
        camera.SetPosition({7.0f, 7.0f, -10.0f});
        background = &scene.CreateObject("Background", &camera).AddComponent<game::SimpleParallax>();
        background->MaxPos = {-10.0f, -20.0f};
        background->Ship = &ship->GetTransform();
    }
    glm::vec3 Local() const { return background->GetTransform().LocalPosition(); }

    engine::Scene scene;
    // The order of these members matters: the loop takes the scene, and the services below take
    // both.
    engine::Loop loop{scene};
    game::GameSession& Session =
        *scene::AddSceneServices(scene, loop, {}, {}).Session; // a fresh run for every test
    game::SpaceShipBase* ship = nullptr;
    game::SimpleParallax* background = nullptr;
};

TEST_F(SimpleParallaxTest, OffsetInItsParentByTheShipsShareOfTheMap)
{
    struct Case
    {
        glm::vec3 ship;
        glm::vec3 expected;
    };
    // On each axis, the ship's position over the map's half extent, times MaxPos: at (25, -40)
    // that is 25/50 * -10 = -5 and -40/80 * -20 = 10. The test sets no depth itself; the 5 comes
    // from the component.
    const Case cases[] = {{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}},
                          {{25.0f, -40.0f, 0.0f}, {-5.0f, 10.0f, 5.0f}},
                          {{50.0f, 80.0f, 0.0f}, {-10.0f, -20.0f, 5.0f}},
                          {{-50.0f, -80.0f, 0.0f}, {10.0f, 20.0f, 5.0f}}};
    for (const Case& c : cases)
    {
        ship->GetTransform().SetPosition(c.ship);
        loop.Frame(0.02f);
        EXPECT_EQ(Local(), c.expected) << "ship at " << c.ship.x << ", " << c.ship.y;
    }
}

TEST_F(SimpleParallaxTest, StaysWhereItIsOutOfPlayOrWithoutAShip)
{
    ship->GetTransform().SetPosition({25.0f, -40.0f, 0.0f});
    loop.Frame(0.02f);
    const glm::vec3 placed = Local();
    // In play this would bring the background to (0, 0, 5), so any move shows against the placed
    // (-5, 10, 5).
    ship->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});

    game::LevelStateTestWriter::Of(Session).State = GameState::GAMEOVER;
    loop.Frame(0.02f);
    EXPECT_EQ(Local(), placed);

    // Back in play, so that only the missing ship can hold the background still.
    game::LevelStateTestWriter::Of(Session).State = GameState::PLAYING;
    background->Ship = nullptr;
    loop.Frame(0.02f);
    EXPECT_EQ(Local(), placed);
}

} // namespace
