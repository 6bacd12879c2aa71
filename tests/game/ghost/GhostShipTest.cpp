// The ghost flies its path step for step with the level being recorded, fades where its
// run ended, and is not seen while switched off, while a level is watched again or played
// back, or while no level is in play.
#include "game/ghost/GhostShip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Opacity.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "game/ghost/GhostPreference.h"
#include "game/ship/SteeringTape.h"
#include "platform/support/TempFolder.h"
#include "scene/GhostTemplates.h"
#include "scene/SceneServices.h"
#include "support/LevelStateTestWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace
{

constexpr int M_POSES = 120;
// Poses hold their angle in radians, while the transform gives degrees.
constexpr float M_DEGREES_PER_RADIAN = 180.0f / std::numbers::pi_v<float>;

class GhostShipTest : public ::testing::Test
{
public: // the cases below set the scene up through it
    GhostShipTest()
    {
        engine::Log::SetEcho(false);
        scene::SceneServiceOptions options;
        options.Folder = &m_folder; // the preference is kept
        m_session = scene::AddSceneServices(m_scene, m_loop, options, {}).Session;
        m_tape = &m_scene.AddService(std::make_unique<game::SteeringTape>());
        m_ghost = &scene::BuildGhostShip(m_scene, scene::ShipSettings{});
        // The ghost shows only while a level is in play, so the state is set before a path is
        // flown.
        Level(game::GameState::PLAYING);
        game::GhostPath path;
        // Each pose differs from its neighbours in x, y and angle, so being one step off would
        // show. The last angle is 0.02 * 119 = 2.38 radians, about 136 degrees, so the headings
        // stay under half a turn and compare without wrapping.
        for (int i = 0; i < M_POSES; ++i)
            path.Poses.push_back({0.1f * i, 2.0f - 0.05f * i, 0.02f * i});
        m_tape->Record();
        m_ghost->Fly(path);
    }
    ~GhostShipTest() override { engine::Log::SetEcho(true); }

    void Level(game::GameState state) { game::LevelStateTestWriter::Of(*m_session).State = state; }
    // One physics step of the ship (the tape counts it), then a frame.
    void Step()
    {
        // The step is counted before the frame runs, so the ghost already finds the new count when
        // it picks its pose.
        m_tape->Pass({});
        m_loop.Frame(1.0f / 60.0f);
    }
    float Opacity() const { return m_ghost->Fade->Value; }

    // Members are built in this order and destroyed in reverse: the data folder needs the
    // temporary folder's path, and the loop needs the scene.
    platform::test::TempFolder m_temp;
    engine::DataFolder m_folder{m_temp.Path()};
    engine::Scene m_scene;
    engine::Loop m_loop{m_scene};
    game::GameSession* m_session = nullptr;
    game::SteeringTape* m_tape = nullptr;
    game::GhostShip* m_ghost = nullptr;
};

TEST_F(GhostShipTest, FliesEachStepsPoseThenFadesWhereItsRunEnded)
{
    // A frame without a pass leaves the tape at zero steps, for which the path has no pose.
    m_loop.Frame(1.0f / 60.0f);
    EXPECT_FALSE(m_ghost->IsFlying()) << "not before the level's first step";
    for (int step = 1; step <= M_POSES; ++step)
    {
        Step();
        ASSERT_TRUE(m_ghost->IsFlying()) << "step " << step;
        // Steps count from 1 and poses from 0: after the first step the ghost stands at Poses[0],
        // after step 120 at Poses[119].
        const game::GhostPose& pose = m_ghost->Path()->Poses[step - 1];
        const glm::vec3 at = m_ghost->GetTransform().Position();
        EXPECT_FLOAT_EQ(at.x, pose.X) << "step " << step;
        EXPECT_FLOAT_EQ(at.y, pose.Y) << "step " << step;
        EXPECT_NEAR(m_ghost->GetTransform().AngleZ(), pose.Angle * M_DEGREES_PER_RADIAN, 1e-3f)
            << "step " << step;
        EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    }
    // Past its last pose it stands there, fading, then goes.
    float before = Opacity();
    int fading = 0;
    // The limit of 100 steps ends the loop should the ghost never go. The break below skips the
    // increment, so fading counts only the steps on which the ghost was still seen.
    for (; fading < 100 && m_ghost->IsFlying(); ++fading)
    {
        Step();
        if (!m_ghost->IsFlying())
            break;
        EXPECT_LT(Opacity(), before);
        before = Opacity();
        EXPECT_FLOAT_EQ(m_ghost->GetTransform().Position().x, m_ghost->Path()->Poses.back().X);
    }
    EXPECT_FALSE(m_ghost->IsFlying());
    // Each step stands for 0.02 s of fading. The tolerance is a little over one step, since the
    // fade's end may fall on either side of a step.
    EXPECT_NEAR(fading * 0.02f, game::GhostShip::FADE_S, 0.021f);
}

TEST_F(GhostShipTest, IsNotSeenSwitchedOffWatchedOrOutOfPlay)
{
    const struct
    {
        const char* What;
        std::function<void(GhostShipTest&)> Hide;
        std::function<void(GhostShipTest&)> Show;
    } cases[] = {
        {"switched off", [](GhostShipTest& t) { game::GhostPreference::Set(t.m_scene, false); },
         [](GhostShipTest& t) { game::GhostPreference::Set(t.m_scene, true); }},
        {"a level watched again",
         [](GhostShipTest& t) {
             t.m_tape->Play({{0, 1000}});
         },
         [](GhostShipTest& t) {
             t.m_tape->Record();
             // These passes count steps with no frame between them, so the ghost joins the new
             // recording some way along its path.
             for (int i = 0; i < 10; ++i)
                 t.m_tape->Pass({});
         }},
        {"the level over", [](GhostShipTest& t) { t.Level(game::GameState::GAMEOVER); },
         [](GhostShipTest& t) { t.Level(game::GameState::PLAYING); }},
    };
    // All cases share one ghost, so each Show must fully undo its Hide for the next case to start
    // with it flying. The steps taken stay far below the 120 poses, so the ghost never vanishes
    // because its path ran out.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        Step();
        ASSERT_TRUE(m_ghost->IsFlying());
        c.Hide(*this);
        Step();
        EXPECT_FALSE(m_ghost->IsFlying());
        c.Show(*this);
        Step();
        EXPECT_TRUE(m_ghost->IsFlying()) << "back where its path stands";
    }
    // The level is in play and the preference is on again here, so the missing path alone must
    // hide the ghost.
    m_ghost->Fly(std::nullopt);
    Step();
    EXPECT_FALSE(m_ghost->IsFlying()) << "no path, no ghost";
}

} // namespace
