// The side trails' length following the turns, frame by frame, and held by the speed-up.
#include "game/ship/TrailRotateManager.h"

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace
{

// Drives the trail manager without a ship: the tests report the turns themselves and read the
// length of each trail back in seconds.
class TrailRotateManagerTest : public ::testing::Test
{
protected:
    TrailRotateManagerTest()
    {
        // The engine clock is static and would otherwise carry over from the test before.
        engine::Time::Reset();
        engine::GameObject& object = scene.CreateObject("Trails");
        trails = &object.AddComponent<game::TrailRotateManager>();
        trails->TrailLeft =
            &scene.CreateObject("TrailLeft", &object.GetTransform()).AddComponent<engine::TrailRenderer>();
        trails->TrailRight =
            &scene.CreateObject("TrailRight", &object.GetTransform()).AddComponent<engine::TrailRenderer>();
        // Both trails start at zero, so each length read later comes from the manager.
        trails->TrailLeft->Time = trails->TrailRight->Time = 0.0f;
    }

    // Frames of 0.02 s, each with one turn report as the flight controller sends it.
    void Frames(int count, bool turning)
    {
        for (int i = 0; i < count; ++i)
        {
            trails->Update(turning, false);
            loop.Frame(engine::Time::FIXED_STEP);
        }
    }
    float Left() const { return trails->TrailLeft->Time; }
    float Right() const { return trails->TrailRight->Time; }

    // The loop is built from the scene, so the scene has to be declared before it.
    engine::Scene scene;
    engine::Loop loop{scene};
    game::TrailRotateManager* trails = nullptr;
};

TEST_F(TrailRotateManagerTest, AShortTurnGrowsBothTrailsAndTheyShrinkOverHalfASecond)
{
    // A trail grows as fast as time passes: ten frames of 0.02 s give 0.2.
    Frames(10, true);
    EXPECT_NEAR(Left(), 0.2f, 1e-4f);
    EXPECT_NEAR(Right(), 0.2f, 1e-4f);
    Frames(13, false);
    // Half a second is 25 frames. After 13 of them 12/25 of the length is left, 0.096.
    EXPECT_NEAR(Left(), 0.2f * (1.0f - 13.0f / 25.0f), 1e-4f)
        << "from 0.2 to 0 in 0.5 s whatever the distance";
    // Frame 26 is past the end of the ramp, so the length is exactly 0.
    Frames(13, false);
    EXPECT_EQ(Left(), 0.0f);
    EXPECT_EQ(Right(), 0.0f);
}

TEST_F(TrailRotateManagerTest, TheSpeedUpHoldsFullTrailsUntilTheNextChangeOfTurn)
{
    Frames(5, true);
    trails->ForceActive();
    EXPECT_EQ(Left(), 1.0f);
    // Forty frames outlast a 25-frame ramp, so any shrinking would show.
    Frames(40, false);
    Frames(40, true);
    EXPECT_EQ(Left(), 1.0f) << "turns do not matter while forced";
    trails->ForceDeactive();
    Frames(30, true);
    EXPECT_EQ(Right(), 1.0f) << "still heading for a turn: no new ramp";
    // Twelve of 25 frames leave 0.52.
    Frames(12, false);
    EXPECT_NEAR(Right(), 1.0f - 12.0f / 25.0f, 1e-4f) << "the next ramp runs from 1 s";
}

} // namespace
