// The flight controller on a real body: turning by screen halves, thrust and clamp, the
// edge wrap, the glide home after a win and the shadow's turn animation.
#include "ShipFixture.h"
#include "game/core/GameState.h"
#include "support/LevelStateTestWriter.h"

#include <cmath>
#include <vector>

namespace
{

using engine::TouchPhase;
using game::SpaceShipController;
using shiptest::LEFT_HALF;
using shiptest::MIDDLE;
using shiptest::RIGHT_HALF;

// Adds nothing to the shared ship fixture; it gives these tests a suite name of their own.
class SpaceShipControllerTest : public shiptest::ShipFixture
{};

// Each step the ship reads the fingers of the frame as its steering: whether the screen is
// held, and which half. Frames without a physics step mean a press or a lift can go unseen.
TEST(SteeringIntentTest, TheFingersOfAFrameReadAsHeldOrNotAndWhichHalf)
{
    using Turn = game::SteeringIntent::Turn;
    struct Event
    {
        int Finger;
        float X;
        TouchPhase Phase;
    };
    struct Case
    {
        const char* Name;
        std::vector<Event> LastFrame; // then a new frame begins: fingers still down rest
        std::vector<Event> ThisFrame;
        // Matters only when two fingers are down: the answer is then carried over from here. The
        // two-finger rows show both outcomes, true stays true and false stays false.
        bool WasTouching; // what the last step read
        bool Touching;
        Turn Side;
    };
    const Event pressRight{0, RIGHT_HALF, TouchPhase::BEGAN};
    const Event pressMiddle{0, MIDDLE, TouchPhase::BEGAN};
    const Event moveLeft{0, LEFT_HALF, TouchPhase::MOVED};
    const Event liftRight{0, RIGHT_HALF, TouchPhase::ENDED};
    const Event cancel{0, RIGHT_HALF, TouchPhase::CANCELLED};
    const Event secondFinger{1, LEFT_HALF, TouchPhase::BEGAN};
    // A single finger decides the side by its position, and the middle column counts as held
    // without a side. An ended or cancelled finger no longer counts, even though it is still
    // listed in that frame. Two fingers never choose a side.
    const Case cases[] = {
        {"no finger", {}, {}, true, false, Turn::NONE},
        {"a press on the right half", {}, {pressRight}, false, true, Turn::RIGHT},
        {"one resting on the right half, its press unseen", {pressRight}, {}, false, true, Turn::RIGHT},
        {"one moving on the left half", {pressRight}, {moveLeft}, true, true, Turn::LEFT},
        {"one on the middle column", {pressMiddle}, {}, true, true, Turn::NONE},
        {"a finger lifted", {pressRight}, {liftRight}, true, false, Turn::NONE},
        {"a second finger while one holds", {pressRight}, {secondFinger}, true, true, Turn::NONE},
        {"two fingers at once from nothing", {}, {pressRight, secondFinger}, false, false, Turn::NONE},
        {"a finger taken away by the system", {pressRight}, {cancel}, false, false, Turn::NONE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        engine::Input input;
        input.SetScreenSize(static_cast<int>(shiptest::SCREEN_WIDTH), 1920);
        input.BeginFrame();
        for (const Event& e : c.LastFrame)
            input.InjectTouch(e.Finger, {e.X, 960.0f}, e.Phase);
        // Starting a second frame turns the presses of the first into resting fingers. A row with
        // an empty ThisFrame therefore tests a finger whose press no step has read.
        input.BeginFrame();
        for (const Event& e : c.ThisFrame)
            input.InjectTouch(e.Finger, {e.X, 960.0f}, e.Phase);
        const game::SteeringIntent intent = game::SteeringIntent::FromTouches(&input, c.WasTouching);
        EXPECT_EQ(intent.Touching, c.Touching);
        EXPECT_EQ(intent.Side, c.Side);
    }
    // Without input the earlier reading is dropped as well: true goes in and false comes out.
    EXPECT_FALSE(game::SteeringIntent::FromTouches(nullptr, true).Touching) << "a scene without input";
}

TEST_F(SpaceShipControllerTest, HoldingTheRightHalfBuildsTheTurnUpToItsLimitOnThe34thStep)
{
    Finger(RIGHT_HALF, TouchPhase::BEGAN);
    float heading = 0.0f;
    for (int step = 1; step <= 40; ++step)
    {
        // The first step reads the finger as just pressed; from the second on it is resting, and
        // the rate must go on growing all the same.
        if (step > 1)
            Frame();
        Step();
        // The right half turns clockwise, which is negative. After 33 steps the rate is -4.95; the
        // 34th would make it -5.1 and is held at -5.
        const float expected = std::max(-0.15f * static_cast<float>(step), -5.0f);
        ASSERT_NEAR(controller->XAxis(), expected, 1e-4f) << "step " << step;
        // The rate is added after it has been raised and clamped, so the first step already turns
        // the ship by 0.15 degrees.
        heading += expected;
    }
    EXPECT_NEAR(controller->XAxis(), -5.0f, 0.0f) << "clamped exactly";
    // Clockwise by the sum of the rates: 0.15 x (1 + ... + 33) + 7 x 5 degrees.
    EXPECT_NEAR(heading, -119.15f, 1e-3f);
    // The remainder folds the difference into -180 to 180, so a heading of -119.15 matches an
    // angle reported as 240.85.
    EXPECT_NEAR(std::remainder(ship->GetTransform().AngleZ() - heading, 360.0f), 0.0f, 1e-2f);
}

TEST_F(SpaceShipControllerTest, SlidingFromRightToLeftWalksTheRateBackThroughZero)
{
    Hold(RIGHT_HALF, 10);
    ASSERT_NEAR(controller->XAxis(), -1.5f, 1e-4f);
    // The same finger slides across without lifting. A lift would set the rate to zero at once and
    // hide what is tested here.
    Finger(LEFT_HALF, TouchPhase::MOVED);
    Step();
    EXPECT_NEAR(controller->XAxis(), -1.35f, 1e-4f) << "not reset by the change of side";
    // From -1.35, nine steps of 0.15 bring the rate to zero, within rounding.
    for (int i = 0; i < 9; ++i)
    {
        Frame();
        Step();
    }
    EXPECT_NEAR(controller->XAxis(), 0.0f, 1e-4f);
    Frame();
    Step();
    EXPECT_NEAR(controller->XAxis(), 0.15f, 1e-4f) << "and on into an anticlockwise turn";
}

TEST_F(SpaceShipControllerTest, LiftingStopsTheTurnAtOnceAndTheShadowReturnsIn0Point1Seconds)
{
    // Sixty steps are well past the 34 needed for the full rate, and long enough for the shadow
    // and the squash to reach their end values.
    Hold(LEFT_HALF, 60);
    ASSERT_NEAR(controller->XAxis(), 5.0f, 1e-4f);
    EXPECT_NEAR(shadow->GetTransform().LocalPosition().x, 0.15f, 1e-5f)
        << "left turn shifts the shadow right";
    EXPECT_NEAR(ship->GetTransform().LocalScale().x, 0.9f, 1e-5f) << "squashed";

    Finger(LEFT_HALF, TouchPhase::ENDED);
    Step();
    // Exactly zero on the first step that reads the lift: the rate does not run down gradually as
    // it does when the finger changes sides.
    EXPECT_EQ(controller->XAxis(), 0.0f);
    EXPECT_FALSE(controller->IsTouching());
    Frame();
    // With the step that read the lift this makes five steps of 0.02 s, the 0.1 seconds in which
    // shadow and scale return.
    Step(4);
    EXPECT_NEAR(shadow->GetTransform().LocalPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(ship->GetTransform().LocalScale().x, 1.0f, 1e-5f);
}

// A finger that leaves both halves keeps the rate, while the turn feedback ends.
TEST_F(SpaceShipControllerTest, NeitherHalfKeepsTheCurrentRate)
{
    struct Case
    {
        const char* Name;
        bool SecondFinger; // else the one finger rests on the middle column
    };
    for (const Case& c : {Case{"middle column", false}, Case{"second finger", true}})
    {
        SCOPED_TRACE(c.Name);
        // Clears the rate left by the case before; 40 steps then bring it to the limit again.
        base->Reset();
        Hold(RIGHT_HALF, 40);
        ASSERT_NEAR(controller->XAxis(), -5.0f, 1e-4f);
        // The frame is opened by hand, as the two cases put different events into it: another
        // finger goes down, or the first one slides to the middle.
        input.BeginFrame();
        if (c.SecondFinger)
            input.InjectTouch(1, {LEFT_HALF, 500.0f}, TouchPhase::BEGAN);
        else
            input.InjectTouch(0, {MIDDLE, 960.0f}, TouchPhase::MOVED);
        const float heading = ship->GetTransform().AngleZ();
        Step(10);
        EXPECT_NEAR(controller->XAxis(), -5.0f, 1e-4f);
        // Ten steps at the unchanged rate of -5 turn the ship a further 50 degrees clockwise.
        EXPECT_NEAR(std::remainder(ship->GetTransform().AngleZ() - (heading - 50.0f), 360.0f), 0.0f, 1e-2f);
        EXPECT_NEAR(shadow->GetTransform().LocalPosition().x, 0.0f, 1e-5f) << "shadow back at rest";
        // Both fingers are lifted whichever case ran, and one more frame is begun so that the next
        // case starts with none down.
        input.BeginFrame();
        input.InjectTouch(0, {MIDDLE, 960.0f}, TouchPhase::ENDED);
        input.InjectTouch(1, {LEFT_HALF, 500.0f}, TouchPhase::ENDED);
        input.BeginFrame();
    }
}

// Frames are shorter than the physics step, so some frames run none: a press or a lift
// in such a frame is never seen in its first or last phase.
TEST_F(SpaceShipControllerTest, APressOrALiftInAFrameWithoutAStepStillCounts)
{
    Finger(RIGHT_HALF, TouchPhase::BEGAN); // no step in this frame
    Frame();
    Step();
    EXPECT_NEAR(controller->XAxis(), -0.15f, 1e-5f) << "the resting finger turns the ship";

    Finger(RIGHT_HALF, TouchPhase::ENDED); // no step in this frame either
    Frame();                               // the finger is gone
    Step();
    EXPECT_EQ(controller->XAxis(), 0.0f) << "no finger, no turn";
    EXPECT_FALSE(controller->IsTouching());
}

TEST_F(SpaceShipControllerTest, ThrustReachesTheClampWithinAFewTenthsOfASecond)
{
    // Straight up from rest: 800 x 0.02 units/s gained every second, 0.32 per step.
    Step();
    EXPECT_NEAR(body->Velocity().y, 0.32f, 1e-4f);
    // After 31 steps the speed is 31 x 0.32 = 9.92, just under the clamp.
    Step(30);
    EXPECT_LT(body->Velocity().y, 10.0f);
    Step(2);
    // The clamp is applied before the thrust, so after a physics step the speed may stand one gain
    // above it, at 10.32. The tolerance of 0.33 covers that one gain.
    EXPECT_NEAR(body->Velocity().y, 10.0f, 0.33f) << "top speed after 0.66 s";
    // Runs the controller alone, without the physics step that would add the thrust, so the
    // clamped value can be read exactly.
    controller->ForceFixedUpdate();
    EXPECT_EQ(body->Velocity().y, 10.0f) << "each step starts from the clamp";
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-5f);
}

TEST_F(SpaceShipControllerTest, BoostAndSlowMotionScaleTheThrustButNotTheClamp)
{
    struct Case
    {
        const char* Name;
        bool Boost;
        float Slow;
        float GainPerStep;
    };
    // The gains are the normal 0.32 times the factor in force: 0.32 x 1.3 = 0.416 with the boost
    // and 0.32 x 0.8 = 0.256 in the black-hole zone. At a factor of 0 no thrust is left.
    for (const Case& c : {Case{"normal", false, 1.0f, 0.32f}, Case{"speed-up", true, 1.0f, 0.416f},
                          Case{"black-hole zone", false, game::SimpleSlowSystem::LOWER_SPEED, 0.256f},
                          Case{"pulse standstill", false, 0.0f, 0.0f}})
    {
        SCOPED_TRACE(c.Name);
        base->Reset();
        if (c.Boost)
            controller->ActiveBoostSpeedUp();
        game::SimpleSlowSystem::Instance()->SetSpeed(c.Slow);
        Step();
        EXPECT_NEAR(body->Velocity().y, c.GainPerStep, 1e-4f);
        // A ship without thrust never reaches the clamp, so the standstill case ends here.
        if (c.GainPerStep > 0.0f)
        {
            // Enough for the weakest thrust too: 10 / 0.256 is a little over 39 steps.
            Step(100);
            controller->ForceFixedUpdate();
            EXPECT_EQ(body->Velocity().y, controller->MaxVelocty);
            // Uses up the thrust the forced update has just put on the body, so that it does not
            // spill into the next case.
            physics.Step(engine::Time::FIXED_STEP);
        }
        controller->DeactiveBoostSpeedUp();
    }
    // The slow-down factor is held by one shared instance that outlives this test, so the default
    // is put back for the tests that follow.
    game::SimpleSlowSystem::Instance()->SetSpeed(game::SimpleSlowSystem::DEFAULT_SPEED);
}

TEST_F(SpaceShipControllerTest, ThePerAxisClampLetsADiagonalRunFaster)
{
    ship->GetTransform().SetAngleZ(-45.0f);
    body->SetVelocity({30.0f, -30.0f});
    controller->ForceFixedUpdate();
    // Each axis is cut to 10 by itself and keeps its sign. The speed along the diagonal is then
    // about 14.1, more than the 10 allowed along one axis.
    EXPECT_EQ(body->Velocity(), glm::vec2(10.0f, -10.0f));
}

TEST_F(SpaceShipControllerTest, CrossingAnEdgeReappearsAtTheOppositeOneWithTheSameVelocity)
{
    struct Case
    {
        const char* Edge;
        glm::vec2 Outside;
        glm::vec2 Wrapped;
        glm::vec2 Velocity;
    };
    // Each row starts 0.2 outside the field. The ship is put exactly on the opposite edge and the
    // overshoot is dropped: 50.2 becomes -50, not -49.8. The other coordinate is left alone.
    const Case cases[] = {
        {"right", {50.2f, 12.0f}, {-50.0f, 12.0f}, {8.0f, 1.0f}},
        {"left", {-50.2f, -7.0f}, {50.0f, -7.0f}, {-8.0f, 1.0f}},
        {"top", {3.0f, 80.2f}, {3.0f, -80.0f}, {1.0f, 8.0f}},
        {"bottom", {-4.0f, -80.2f}, {-4.0f, 80.0f}, {1.0f, -8.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Edge);
        base->Reset();
        // Leave a trail behind on the way to the edge.
        for (float x : {0.0f, 1.0f, 2.0f})
        {
            ship->GetTransform().SetPosition({x, 0.0f, 0.0f});
            scene.Update();
            scene.LateUpdate();
        }
        // Without points in the trail beforehand, the empty trail checked after the jump would
        // show nothing.
        ASSERT_GT(trails->TrailLeft->PointCount(), 0u);
        ship->GetTransform().SetPosition({c.Outside, 0.0f});
        body->SetVelocity(c.Velocity);
        controller->ForceFixedUpdate();
        EXPECT_EQ(glm::vec2(ship->GetTransform().Position()), c.Wrapped);
        EXPECT_EQ(body->Velocity(), c.Velocity);
        EXPECT_EQ(trails->TrailLeft->PointCount(), 0u) << "no line drawn across the map";
        EXPECT_EQ(trails->TrailRight->PointCount(), 0u);
        EXPECT_TRUE(trails->Object().ActiveSelf());
        // Only the physics world steps, to show that the body itself was moved and not just its
        // transform. At 8 units/s a ship put at -50 reaches -49.84.
        physics.Step(engine::Time::FIXED_STEP);
        EXPECT_NEAR(ship->GetTransform().Position().x, c.Wrapped.x + c.Velocity.x * 0.02f, 0.02f)
            << "the body flies on from there";
        EXPECT_NEAR(ship->GetTransform().Position().y, c.Wrapped.y + c.Velocity.y * 0.02f, 0.02f);
    }
}

TEST_F(SpaceShipControllerTest, AfterAWinTheShipGlidesHomeOverTwoSecondsThenIsReset)
{
    ship->GetTransform().SetPosition({10.0f, -6.0f, 0.0f});
    ship->GetTransform().SetAngleZ(90.0f);
    body->SetVelocity({0.0f, 0.0f});
    // The ship was never stopped, which is how a win differs from an explosion: a finished level
    // alone starts the glide.
    game::LevelStateTestWriter::Of(Session).State = game::GameState::GAMEOVER;

    // One second is 50 steps. The extra call is the one that begins the glide with the ship still
    // at its start, so 51 calls bring it exactly half way in place and angle.
    for (int i = 0; i < 51; ++i)
        controller->ForceFixedUpdate();
    EXPECT_NEAR(ship->GetTransform().Position().x, 5.0f, 1e-3f) << "half way after one second";
    EXPECT_NEAR(ship->GetTransform().Position().y, -3.0f, 1e-3f);
    EXPECT_NEAR(ship->GetTransform().AngleZ(), 45.0f, 1e-2f);

    // Now 103 calls in all: enough to finish the two seconds and to run the reset that ends the
    // glide.
    for (int i = 0; i < 52; ++i)
        controller->ForceFixedUpdate();
    EXPECT_EQ(ship->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_NEAR(ship->GetTransform().AngleZ(), 0.0f, 1e-4f);
    EXPECT_FALSE(controller->IsStoping()) << "reset, ready to fly";
}

TEST_F(SpaceShipControllerTest, AnExplodedShipStaysWhereItStopped)
{
    ship->GetTransform().SetPosition({10.0f, -6.0f, 0.0f});
    body->SetVelocity({4.0f, 4.0f});
    // Stop marks the ship as halted, and from then on a finished level no longer sends it home.
    // The 150 steps last 3 s, longer than a whole glide.
    controller->Stop();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Velocity(), glm::vec2(0.0f));
    game::LevelStateTestWriter::Of(Session).State = game::GameState::GAMEOVER;
    Step(150);
    EXPECT_EQ(glm::vec2(ship->GetTransform().Position()), glm::vec2(10.0f, -6.0f));
    // Going back to play is not enough to free the ship either: with thrust it would have moved
    // within these five steps.
    game::LevelStateTestWriter::Of(Session).State = game::GameState::PLAYING;
    Step(5);
    EXPECT_EQ(glm::vec2(ship->GetTransform().Position()), glm::vec2(10.0f, -6.0f)) << "until the next Reset";
}

TEST_F(SpaceShipControllerTest, OutsidePlayTheShipIgnoresTheFinger)
{
    for (game::GameState state : {game::GameState::PREPARE, game::GameState::PAUSE})
    {
        game::LevelStateTestWriter::Of(Session).State = state;
        // During play these five steps would build a rate of -0.75 and push the ship forward; here
        // both must stay at zero.
        Hold(RIGHT_HALF, 5);
        EXPECT_EQ(controller->XAxis(), 0.0f);
        EXPECT_EQ(body->Velocity(), glm::vec2(0.0f));
        // Lifts the finger so that the second state begins with a new press.
        Finger(RIGHT_HALF, TouchPhase::ENDED);
    }
}

} // namespace
