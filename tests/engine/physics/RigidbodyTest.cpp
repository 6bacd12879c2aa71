#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsFixture.h"

#include <cmath>

namespace physics_test
{
namespace
{

using RigidbodyTest = PhysicsTest;

struct Push
{
    const char* Name;
    bool Kinematic;
    void (*Apply)(engine::Rigidbody& body); // before every step
    float ExpectedSpeed;
    // Tells a force used up by one step from one that persists: ConstantForce adds another 4 / 2 ×
    // 0.02 = 0.04.
    float OneStepLater; // with no call before it
};

// Mass 2 pushed by 4 along x for 10 steps of 0.02 s: 4 / 2 × 0.2 = 0.4 units/s. AddForce
// lasts one step; ConstantForce goes on.
const Push PUSHES[] = {
    {"AddForce before each step", false,
     [](engine::Rigidbody& b) {
         b.AddForce({4, 0});
     },
     0.4f, 0.4f},
    {"two AddForce calls add up", false,
     [](engine::Rigidbody& b) {
         b.AddForce({1, 0}), b.AddForce({3, 0});
     },
     0.4f, 0.4f},
    {"ConstantForce", false,
     [](engine::Rigidbody& b) {
         // Assigned, not added, so repeating it before each step leaves the force at 4.
         b.ConstantForce = {4, 0};
     },
     0.4f, 0.44f},
    {"a kinematic body ignores forces", true,
     [](engine::Rigidbody& b) {
         b.AddForce({4, 0});
     },
     0.0f, 0.0f},
};

TEST_F(RigidbodyTest, ForcesAccumulateVelocityOverSteps)
{
    for (const Push& push : PUSHES)
    {
        SCOPED_TRACE(push.Name);
        engine::GameObject& ship =
            Make("Ship", {0, 0}, 0.25f, push.Kinematic ? Kind::KINEMATIC : Kind::DYNAMIC);
        Body(ship).SetMass(2.0f);
        for (int step = 0; step < 10; ++step)
        {
            push.Apply(Body(ship));
            Step();
        }
        EXPECT_NEAR(Body(ship).Velocity().x, push.ExpectedSpeed, 1e-5f);
        Step();
        EXPECT_NEAR(Body(ship).Velocity().x, push.OneStepLater, 1e-5f);
        scene.Destroy(ship);
        scene.FlushDestroyed();
    }
}

TEST_F(RigidbodyTest, ABodyMovesAtMostTwoUnitsAStep)
{
    engine::GameObject& missile = Make("Missile", {0, 0}, 0.25f, Kind::DYNAMIC);
    Body(missile).SetVelocity({500, 0});
    Body(missile).SetAngularVelocity(10000);
    Step();
    // Two units per 0.02 s is 100 units/s, and the stored velocity itself is cut to that. Spin is
    // cut as well, to 4500 degrees/s or 90 degrees a step.
    EXPECT_NEAR(Body(missile).Velocity().x, 100.0f, 1e-3f);
    EXPECT_NEAR(Position(missile).x, 2.0f, 1e-4f);
    EXPECT_NEAR(Body(missile).AngularVelocity(), 4500.0f, 0.1f);
}

TEST_F(RigidbodyTest, StepWritesThePoseBackAndKeepsDepth)
{
    engine::GameObject& ship = Make("Ship", {0, 0}, 0.25f, Kind::DYNAMIC);
    ship.GetTransform().SetPosition({0, 0, 2});
    Body(ship).SetVelocity({5, 0});
    Body(ship).SetAngularVelocity(90);
    // Fifty steps make one second, so the speeds come out as 5 units and 90 degrees. The body is
    // planar, so the write-back must leave z alone.
    Step(50);
    const glm::vec3 position = ship.GetTransform().Position();
    EXPECT_NEAR(position.x, 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(position.z, 2.0f);
    EXPECT_NEAR(ship.GetTransform().AngleZ(), 90.0f, 1e-2f);
}

TEST_F(RigidbodyTest, SleepingBodiesStayStillUntilWoken)
{
    engine::GameObject& ship = Make("Ship", {0, 0}, 0.25f, Kind::DYNAMIC);
    Body(ship).SetVelocity({3, 0});
    Step();
    Body(ship).Sleep();
    EXPECT_TRUE(Body(ship).IsSleeping());
    // Sleep zeroes the velocity at once, so the body stays at x = 0.06, where its single step took
    // it.
    EXPECT_EQ(Body(ship).Velocity(), glm::vec2(0.0f));
    const glm::vec2 restingAt = Position(ship);
    Step(5);
    EXPECT_EQ(Position(ship), restingAt);

    Body(ship).SetIsKinematic(true); // how a ship is stopped: asleep, then kinematic
    EXPECT_TRUE(Body(ship).IsSleeping());
    Body(ship).SetIsKinematic(false);

    Body(ship).WakeUp();
    EXPECT_FALSE(Body(ship).IsSleeping());
    Body(ship).Sleep();
    // The force must survive the wake-up: 50 on mass 1 for one step gives 1 unit/s, enough to
    // leave the resting point.
    Body(ship).AddForce({50, 0}); // a force wakes it too
    Step();
    EXPECT_FALSE(Body(ship).IsSleeping());
    EXPECT_GT(Position(ship).x, restingAt.x);
}

TEST_F(RigidbodyTest, MovePositionReachesTheTargetAndKeepsTheVelocity)
{
    engine::GameObject& pirate = Make("Pirate", {0, 0}, 0.25f, Kind::KINEMATIC);
    Body(pirate).SetVelocity({0, 1});
    // Covering 1 unit in a step amounts to 50 units/s, yet Velocity must not report that, nor may
    // the stored velocity add its 0.02 to y.
    Body(pirate).MovePosition({1, 0});
    Step();
    EXPECT_NEAR(Position(pirate).x, 1.0f, 1e-5f);
    EXPECT_NEAR(Position(pirate).y, 0.0f, 1e-5f);
    EXPECT_EQ(Body(pirate).Velocity(), glm::vec2(0, 1));
}

// A kinematic body moved from outside (a pirate placed along its path) is where its
// Transform says after the step, facing its heading, and keeps the velocity it had: carried
// there by the step for a step's length and a small turn, placed there for a jump.
TEST_F(RigidbodyTest, AKinematicBodyMovedFromOutsideIsThereAfterTheStep)
{
    const struct
    {
        const char* Name;
        glm::vec2 To;
        float Heading; // degrees
    } moves[] = {
        {"a step's length", {0.3f, -0.2f}, 6.0f},
        {"a jump across the map", {40.0f, 25.0f}, 6.0f},
        {"a short move with a half turn", {0.1f, 0.0f}, 180.0f},
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.Name);
        engine::GameObject& pirate = Make("Pirate", {0, 0}, 0.25f, Kind::KINEMATIC);
        Body(pirate).SetVelocity({0, 1});
        Step();
        const glm::vec2 from = Position(pirate);
        pirate.GetTransform().SetPosition({from.x + move.To.x, from.y + move.To.y, 0});
        pirate.GetTransform().SetAngleZ(move.Heading);
        Step();
        // Its own velocity carries it on for the step, from where it was put.
        EXPECT_NEAR(Position(pirate).x, from.x + move.To.x, 1e-4f);
        EXPECT_NEAR(Position(pirate).y, from.y + move.To.y + STEP, 1e-4f);
        EXPECT_NEAR(std::remainder(pirate.GetTransform().AngleZ() - move.Heading, 360.0f), 0.0f, 1e-2f);
        EXPECT_EQ(Body(pirate).Velocity(), glm::vec2(0, 1));
        pirate.SetActive(false);
    }
}

// The player's ship is turned by its transform every step, its rotation frozen against
// contacts. A body whose colliders are all triggers is turned by the step itself, one with a
// solid collider by a teleport before it: both come out of every step at the same pose to
// the last bit, steering by their noses, across the half turn and at rest (where they fall
// asleep on the same step).
TEST_F(RigidbodyTest, ABodyTurnedByItsTransformEndsEachStepAsATeleportLeavesIt)
{
    const struct
    {
        const char* Name;
        float Thrust;      // along the nose, every step
        float TurnPerStep; // degrees, for the first half of the flight
    } flights[] = {
        {"thrust and a steady turn", 3.0f, 4.5f},
        {"round and round past the half turn", 1.0f, -11.0f},
        {"at rest", 0.0f, 2.0f},
    };
    auto makeShip = [](engine::Scene& where, bool trigger) {
        engine::GameObject& ship = where.CreateObject("Ship");
        ship.GetTransform().SetPosition({1.5f, -2.0f, 0.0f});
        ship.GetTransform().SetAngleZ(170.0f);
        auto& body = ship.AddComponent<engine::Rigidbody>();
        body.SetMass(2.0f);
        body.SetLinearDamping(0.5f);
        body.SetFreezeRotation(true);
        ship.AddComponent<engine::CircleCollider>(0.25f).SetIsTrigger(trigger);
        return &ship;
    };
    for (const auto& flight : flights)
    {
        SCOPED_TRACE(flight.Name);
        engine::Scene solidScene;
        engine::PhysicsWorld& solidWorld = solidScene.AddService(std::make_unique<engine::PhysicsWorld>());
        engine::GameObject* const ships[] = {makeShip(scene, true), makeShip(solidScene, false)};
        for (int step = 0; step < 120; ++step)
        {
            for (engine::GameObject* ship : ships)
            {
                engine::Transform& transform = ship->GetTransform();
                if (step < 60)
                    transform.SetLocalRotation(
                        transform.LocalRotation() *
                        glm::angleAxis(glm::radians(flight.TurnPerStep), glm::vec3(0, 0, 1)));
                Body(*ship).AddForce(glm::vec2(transform.Up()) * flight.Thrust);
            }
            world.Step(STEP);
            solidWorld.Step(STEP);
            const engine::Transform& turned = ships[0]->GetTransform();
            const engine::Transform& teleported = ships[1]->GetTransform();
            ASSERT_EQ(turned.Position(), teleported.Position()) << "step " << step;
            ASSERT_EQ(turned.Rotation(), teleported.Rotation()) << "step " << step;
            ASSERT_EQ(Body(*ships[0]).Velocity(), Body(*ships[1]).Velocity()) << "step " << step;
            ASSERT_EQ(Body(*ships[0]).IsSleeping(), Body(*ships[1]).IsSleeping()) << "step " << step;
        }
        EXPECT_EQ(Body(*ships[0]).AngularVelocity(), 0.0f);
        EXPECT_EQ(Body(*ships[0]).IsSleeping(), flight.Thrust == 0.0f);
        scene.Destroy(*ships[0]);
        scene.FlushDestroyed();
    }
}

TEST_F(RigidbodyTest, AReactivatedBodyStartsAtRestWhereItsTransformIs)
{
    engine::GameObject& missile = Make("Missile", {0, 0}, 0.25f, Kind::DYNAMIC);
    Body(missile).SetVelocity({10, 0});
    Step(5);
    // The missile is at x = 1 and still moving. If its speed or old pose outlived the
    // deactivation, the later steps would end away from (-4, 3).
    missile.SetActive(false);
    missile.GetTransform().SetPosition({-4, 3, 0});
    missile.SetActive(true);
    EXPECT_EQ(Body(missile).Velocity(), glm::vec2(0.0f));
    Step(3);
    EXPECT_EQ(Position(missile), glm::vec2(-4, 3));
}

TEST_F(RigidbodyTest, FrozenRotationIgnoresSpinAndGlancingHits)
{
    for (bool frozen : {false, true})
    {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        engine::GameObject& rock = Make("Rock", {0, 0}, 0.5f, Kind::STATIC);
        engine::GameObject& crate = scene.CreateObject("Crate");
        // The crate spans y from 0.1 to 1.1 and the rock reaches up to 0.5, so the hit lands below
        // the crate's centre and turns it unless frozen.
        crate.GetTransform().SetPosition({-3, 0.6f, 0});
        engine::Rigidbody& body = crate.AddComponent<engine::Rigidbody>();
        crate.AddComponent<engine::BoxCollider>(glm::vec2(1, 1));
        body.SetFreezeRotation(frozen);
        body.SetAngularVelocity(45);
        EXPECT_EQ(body.AngularVelocity(), frozen ? 0.0f : 45.0f);
        // Clears the spin so that an angle at the end comes from the collision alone.
        body.SetAngularVelocity(0);
        body.SetVelocity({8, 0}); // strikes the rock with its lower half
        Step(40);
        if (frozen)
            EXPECT_NEAR(crate.GetTransform().AngleZ(), 0.0f, 1e-3f);
        else
            EXPECT_GT(std::abs(crate.GetTransform().AngleZ()), 1.0f);
        scene.Destroy(rock);
        scene.Destroy(crate);
        scene.FlushDestroyed();
    }
}

TEST_F(RigidbodyTest, BadSettingsAreLoggedAndRefused)
{
    engine::Log::SetEcho(false);
    // The counts belong to the whole log, so they are reset to let the check expect exactly two
    // warnings, one per refused setting.
    engine::Log::ResetCounts();
    engine::GameObject& ship = Make("Ship", {0, 0}, 0.25f, Kind::DYNAMIC);
    Body(ship).SetMass(0.0f);
    Body(ship).SetLinearDamping(-1.0f);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 2u);
    EXPECT_EQ(Body(ship).Mass(), 1.0f);
    EXPECT_EQ(Body(ship).LinearDamping(), 0.0f);
    engine::Log::SetEcho(true);
}

} // namespace
} // namespace physics_test
