/*
 * Checks which trigger callbacks the physics world delivers and on which step, and which objects a
 * circle query returns. The table-driven tests build their objects with Make, step the world by
 * 0.02 s at a time and compare the text recorded by the Contacts components. Rows share one scene,
 * so a row must destroy its objects and flush before the next begins, or leftovers would overlap
 * the new ones. A body given 10 units/s covers 0.2 units per step, so the expected step numbers
 * can be worked out by hand.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsFixture.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace physics_test
{
namespace
{

using PhysicsWorldTest = PhysicsTest;

using Lines = std::vector<std::string>;

struct Crossing
{
    const char* Name;
    Kind MoverKind;
    bool MoverIsTrigger;
    Kind ZoneKind;
    bool ZoneIsTrigger;
    bool Reports;
};

// A mover of radius 0.25 crosses a zone of radius 0.5 at the origin, from x = -3 at
// 10 units/s (0.2 per step): they overlap after steps 12 to 18 (|x| < 0.75).
const Crossing CROSSINGS[] = {
    {"dynamic body through static trigger", Kind::DYNAMIC, false, Kind::STATIC, true, true},
    {"dynamic trigger over static body", Kind::DYNAMIC, true, Kind::STATIC, false, true},
    {"dynamic body through dynamic trigger", Kind::DYNAMIC, false, Kind::DYNAMIC, true, true},
    {"kinematic body through static trigger", Kind::KINEMATIC, false, Kind::STATIC, true, true},
    {"kinematic trigger over static body", Kind::KINEMATIC, true, Kind::STATIC, false, true},
    {"kinematic body through kinematic trigger", Kind::KINEMATIC, false, Kind::KINEMATIC, true, true},
    {"dynamic body against static body", Kind::DYNAMIC, false, Kind::STATIC, false, false},
};

TEST_F(PhysicsWorldTest, TriggersReportEnterEachStayAndExitOnTheStepsTheyOverlap)
{
    for (const Crossing& crossing : CROSSINGS)
    {
        SCOPED_TRACE(crossing.Name);
        engine::GameObject& zone = Make("Zone", {0, 0}, 0.5f, crossing.ZoneKind, crossing.ZoneIsTrigger);
        engine::GameObject& mover =
            Make("Mover", {-3, 0}, 0.25f, crossing.MoverKind, crossing.MoverIsTrigger);
        // A dynamic mover gets its speed once; a kinematic one is sent to the same positions by
        // MovePosition before each step, so both kinds share the expected step numbers.
        if (crossing.MoverKind == Kind::DYNAMIC)
            Body(mover).SetVelocity({10, 0});

        // Steps count from 1, so 0 can mean not yet. The first log line is the enter, the second
        // the exit. The centres are 0.8 apart after step 11 and 0.6 after step 12, under the 0.75
        // sum of the radii.
        int enteredAt = 0, leftAt = 0;
        for (int step = 1; step <= 30; ++step)
        {
            if (crossing.MoverKind == Kind::KINEMATIC)
                Body(mover).MovePosition({-3.0f + 0.2f * step, 0.0f});
            Step();
            const std::size_t seen = Log(mover).Lines.size();
            if (seen >= 1 && !enteredAt)
                enteredAt = step;
            if (seen >= 2 && !leftAt)
                leftAt = step;
        }

        if (crossing.Reports)
        {
            EXPECT_EQ(enteredAt, 12);
            EXPECT_EQ(leftAt, 19);
            EXPECT_EQ(Log(mover).Lines, (Lines{"enter Zone", "exit Zone"}));
            EXPECT_EQ(Log(zone).Lines, (Lines{"enter Mover", "exit Mover"}));
            // Steps 13 to 18 give six stays: the enter step does not count as one, nor does step
            // 19, where the exit comes.
            EXPECT_EQ(Log(mover).Stays, 6);
            EXPECT_EQ(Log(zone).Stays, 6);
        }
        else
        {
            EXPECT_TRUE(Log(mover).Lines.empty());
            EXPECT_EQ(Log(mover).Stays, 0);
            // Contact starts at x = -0.75, which leaves 0.05 for the bodies to sink into each
            // other. Unhindered, the mover would end at x = 3.
            EXPECT_LT(Position(mover).x, -0.7f) << "a solid body stops a solid mover";
        }
        scene.Destroy(zone);
        scene.Destroy(mover);
        scene.FlushDestroyed();
    }
}

struct Leaving
{
    const char* Name;
    bool ZoneLeaves; // else the ship leaves
    bool Destroyed;  // else deactivated
};

const Leaving LEAVINGS[] = {
    {"ship deactivated", false, false},
    {"trigger deactivated", true, false},
    {"ship destroyed", false, true},
    {"trigger destroyed", true, true},
};

TEST_F(PhysicsWorldTest, TheSideStillActiveGetsOneExitWhenItsPartnerLeavesTheWorld)
{
    for (const Leaving& leaving : LEAVINGS)
    {
        SCOPED_TRACE(leaving.Name);
        engine::GameObject& zone = Make("Zone", {0, 0}, 1.0f, Kind::STATIC, true);
        engine::GameObject& ship = Make("Ship", {0, 0}, 0.25f, Kind::DYNAMIC);
        // The first step gives the enter and the second one stay, the count of 1 the stayer must
        // still have at the end.
        Step(2);
        engine::GameObject& leaver = leaving.ZoneLeaves ? zone : ship;
        engine::GameObject& stayer = leaving.ZoneLeaves ? ship : zone;
        // This reference dies with the leaver, so it is read only in the branch that deactivates;
        // the name is copied for the same reason.
        Contacts& leaverLog = Log(leaver);
        Contacts& stayerLog = Log(stayer);
        const std::string leaverName = leaver.Name();
        const int leaverStays = leaverLog.Stays;

        if (leaving.Destroyed)
        {
            scene.Destroy(leaver);
            scene.FlushDestroyed(); // freed before the next step
        }
        else
        {
            leaver.SetActive(false);
        }
        // Three steps, so an exit repeated on later steps would show as extra lines.
        Step(3);
        EXPECT_EQ(stayerLog.Lines, (Lines{"enter " + leaverName, "exit " + leaverName}));
        EXPECT_EQ(stayerLog.Stays, 1);
        if (!leaving.Destroyed)
        {
            EXPECT_EQ(leaverLog.Lines, Lines{"enter " + stayer.Name()}) << "an inactive object hears nothing";
            EXPECT_EQ(leaverLog.Stays, leaverStays);

            leaver.SetActive(true); // back while overlapping: a fresh enter
            Step();
            EXPECT_EQ(stayerLog.Lines.back(), "enter " + leaverName);
            EXPECT_EQ(leaverLog.Lines.back(), "enter " + stayer.Name());
            scene.Destroy(leaver);
        }
        scene.Destroy(stayer);
        scene.FlushDestroyed();
    }
}

struct Reaction
{
    const char* Name;
    bool PickupReacts; // else the ship reacts
    bool Destroys;     // else deactivates
};

const Reaction REACTIONS[] = {
    {"pickup hides itself", true, false},
    {"pickup destroys itself", true, true},
    {"ship destroys the pickup", false, true},
};

TEST_F(PhysicsWorldTest, ACallbackMayDestroyOrDeactivateEitherObject)
{
    for (const Reaction& reaction : REACTIONS)
    {
        SCOPED_TRACE(reaction.Name);
        engine::GameObject& pickup = Make("Pickup", {0, 0}, 0.5f, Kind::STATIC, true);
        engine::GameObject& ship = Make("Ship", {-2, 0}, 0.25f, Kind::DYNAMIC);
        Body(ship).SetVelocity({10, 0});
        // Captures this row's locals by reference, so the object that stores it must be gone
        // before the row ends.
        auto react = [&](engine::GameObject&)
        {
            if (reaction.Destroys)
                scene.Destroy(pickup);
            else
                pickup.SetActive(false);
        };
        Log(reaction.PickupReacts ? pickup : ship).OnEnter = react;

        // The ship is 0.8 away after step 6 and 0.6 after step 7, where the enter fires. Flushing
        // after the step frees a destroyed pickup once its callbacks have returned.
        for (int step = 0; step < 20; ++step)
        {
            Step();
            scene.FlushDestroyed();
        }
        EXPECT_EQ(Log(ship).Lines, (Lines{"enter Pickup", "exit Pickup"}));
        // The pickup leaves during the enter itself. Left in place, it would overlap the ship
        // through step 13 and give six stays.
        EXPECT_EQ(Log(ship).Stays, 0);
        EXPECT_EQ(world.BodyCount(), 1u);
        if (!reaction.Destroys)
            scene.Destroy(pickup);
        scene.Destroy(ship);
        scene.FlushDestroyed();
    }
}

struct Knockout
{
    const char* Name;
    bool ShipReacts; // else the zone entered first reacts
    bool Destroys;   // else deactivates
};

const Knockout KNOCKOUTS[] = {
    {"the ship hides the other zone", true, false},
    {"the ship destroys the other zone", true, true},
    {"the first zone hides the ship", false, false},
    {"the first zone destroys the ship", false, true},
};

// The ship enters two zones in the same step. The first enter delivered takes one side of
// the other pair out of the world; that pair's enter is dropped for both of its sides, and
// since they never met, no exit follows either.
TEST_F(PhysicsWorldTest, AnEnterThatRemovesAnotherPairsPartnerDropsThatPairsEnter)
{
    for (const Knockout& knockout : KNOCKOUTS)
    {
        SCOPED_TRACE(knockout.Name);
        engine::GameObject& ship = Make("Ship", {-2, 0}, 0.25f, Kind::DYNAMIC);
        engine::GameObject& upper = Make("Upper", {0, 0.5f}, 0.5f, Kind::STATIC, true);
        engine::GameObject& lower = Make("Lower", {0, -0.5f}, 0.5f, Kind::STATIC, true);
        Body(ship).SetVelocity({10, 0});
        // Which enter arrives first is not assumed: the ship's handler records it, and the checks
        // below speak of the first and the second zone.
        engine::GameObject* first = nullptr;
        auto takeOut = [&](engine::GameObject& victim)
        {
            if (knockout.Destroys)
                scene.Destroy(victim);
            else
                victim.SetActive(false);
        };
        Log(ship).OnEnter = [&](engine::GameObject& zone)
        {
            if (!first)
                first = &zone;
            // The victim is the zone not being entered, so the pair still waiting for its enter
            // loses its partner.
            if (knockout.ShipReacts)
                takeOut(&zone == &upper ? lower : upper);
        };
        for (engine::GameObject* zone : {&upper, &lower})
            Log(*zone).OnEnter = [&](engine::GameObject&)
            {
                // Once the ship is destroyed or inactive, a further enter must not take it out
                // again.
                if (!knockout.ShipReacts && !ship.IsDestroyed() && ship.ActiveSelf())
                    takeOut(ship);
            };
        // The ship is 0.78 from both zone centres after step 7 and 0.64 after step 8, so both
        // pairs begin on step 8. The ninth step lets a wrongly delivered later callback show up.
        Step(9);
        ASSERT_NE(first, nullptr) << "the zones are reached on the same step";
        engine::GameObject& second = first == &upper ? lower : upper;
        // The first zone met the ship: it hears the ship leave when the ship is taken out.
        EXPECT_EQ(Log(*first).Lines,
                  knockout.ShipReacts ? Lines{"enter Ship"} : (Lines{"enter Ship", "exit Ship"}));
        if (knockout.ShipReacts)
        {
            EXPECT_EQ(Log(ship).Lines, Lines{"enter " + first->Name()});
        }
        EXPECT_TRUE(Log(second).Lines.empty()) << "the other zone never met the ship";
        // A destroyed ship's log can still be read here, because the flush comes only at the end
        // of the row.
        EXPECT_EQ(std::count(Log(ship).Lines.begin(), Log(ship).Lines.end(), "enter " + second.Name()), 0);
        for (engine::GameObject* object : {&ship, &upper, &lower})
        {
            if (!object->IsDestroyed())
                scene.Destroy(*object);
        }
        scene.FlushDestroyed();
    }
}

// Changing the body's kind must not break the contact: step 1 enters and steps 2 to 5 give one
// stay each, four in all, with no exit or second enter around the switches.
TEST_F(PhysicsWorldTest, SwitchingKinematicInsideATriggerKeepsTheOverlap)
{
    engine::GameObject& zone = Make("Zone", {0, 0}, 1.0f, Kind::STATIC, true);
    engine::GameObject& ship = Make("Ship", {0, 0}, 0.25f, Kind::DYNAMIC);
    Step(2);
    Body(ship).SetIsKinematic(true);
    Step();
    Body(ship).SetIsKinematic(false);
    Step(2);
    EXPECT_EQ(Log(ship).Lines, Lines{"enter Zone"});
    EXPECT_EQ(Log(zone).Lines, Lines{"enter Ship"});
    EXPECT_EQ(Log(zone).Stays, 4);
}

TEST_F(PhysicsWorldTest, ObjectsMovedByTheGameAreTeleportedBeforeTheStep)
{
    engine::GameObject& zone = Make("Zone", {0, 0}, 1.0f, Kind::STATIC, true);
    engine::GameObject& ship = Make("Ship", {5, 0}, 0.25f, Kind::DYNAMIC);
    Step(30);
    ASSERT_TRUE(Body(ship).IsSleeping()) << "at rest for over half a second";

    zone.GetTransform().SetPosition({5, 0, 0}); // a static trigger moved onto a sleeping body
    // Nothing here wakes the body, so the step itself has to pick up the moved zone and test it
    // against a sleeper.
    Step();
    EXPECT_EQ(Log(ship).Lines, Lines{"enter Zone"});

    ship.GetTransform().SetPosition({-5, 0, 0});
    Step();
    EXPECT_EQ(Log(ship).Lines, (Lines{"enter Zone", "exit Zone"}));
    // The step must take the new position from the transform instead of writing the body's old one
    // over it.
    EXPECT_FLOAT_EQ(Position(ship).x, -5.0f);
}

TEST_F(PhysicsWorldTest, OverlapCircleFindsCollidersOnTheMaskedLayers)
{
    auto place = [&](const std::string& name, glm::vec2 position, int layer, Kind kind, bool trigger)
    {
        engine::GameObject& object = Make(name, position, 0.5f, kind, trigger);
        object.Layer = layer; // read when the collider joins: re-enable
        object.SetActive(false);
        object.SetActive(true);
        return &object;
    };
    // The layer is set before the collider is added, so no re-enable is needed. At 90 degrees the
    // bar spans y from 0 to 3 and reaches into the circle; at 0 it stays outside radius 1, so a
    // query that ignored the angle would fail.
    auto placeBar = [&](const std::string& name, float angleDegrees)
    {
        engine::GameObject& bar = scene.CreateObject(name);
        bar.Layer = 5;
        bar.GetTransform().SetPosition({0, 1.5f, 0});
        bar.GetTransform().SetAngleZ(angleDegrees);
        bar.AddComponent<engine::BoxCollider>(glm::vec2(3.0f, 0.2f)); // lying: from y 1.4 up
        return &bar;
    };
    engine::GameObject* trigger = place("Trigger", {0, 0}, 3, Kind::STATIC, true);
    engine::GameObject* body = place("Body", {1.2f, 0}, 5, Kind::DYNAMIC, false);
    place("Far", {3, 0}, 3, Kind::STATIC, false);
    place("OtherLayer", {0.5f, 0}, 4, Kind::STATIC, false);
    engine::GameObject* standingBar = placeBar("StandingBar", 90.0f);
    placeBar("LyingBar", 0.0f);

    std::vector<engine::GameObject*> found;
    // Three results fit without reallocation, so a changed data pointer below would mean the query
    // replaced the storage.
    found.reserve(8);
    const auto* storage = found.data();
    const std::uint32_t mask = (1u << 3) | (1u << 5);
    // Body counts because 1.2 is less than 1 + 0.5. Far is out of reach, and OtherLayer overlaps
    // but is not in the mask.
    EXPECT_EQ(world.OverlapCircle({0, 0}, 1.0f, mask, found), 3u);
    std::vector<engine::GameObject*> expected{trigger, body, standingBar};
    // The order of the results is not part of the contract checked here, so both lists are sorted
    // by address.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);

    trigger->SetActive(false);
    world.OverlapCircle({0, 0}, 1.0f, mask, found);
    // Two, not five: the earlier results are cleared, not appended to.
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(found.data(), storage) << "the list is refilled in place";
}

} // namespace
} // namespace physics_test
