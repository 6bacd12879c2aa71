/*
 * Checks which body a collider belongs to and whom its contacts are reported to. A collider
 * attaches to a Rigidbody on its own object or on a parent, and without one it gets a static body,
 * so the world's body count and AttachedRigidbody show where it ended up. Contacts components
 * write down enter and exit lines as the world steps, and the tests compare these with what the
 * motion should have caused. The rest covers layer masks and sizes that are not valid.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsFixture.h"

namespace physics_test
{
namespace
{

using ColliderTest = PhysicsTest;

using Lines = std::vector<std::string>;

TEST_F(ColliderTest, AChildColliderRidesItsParentsBodyAndReportsAsItself)
{
    engine::GameObject& zone = Make("Zone", {0, 0}, 0.5f, Kind::STATIC, true);
    engine::GameObject& ship = scene.CreateObject("Ship");
    ship.GetTransform().SetPosition({-3, 0, 0});
    engine::Rigidbody& body = ship.AddComponent<engine::Rigidbody>();
    // The ship and its hull both keep a log, so the test can see which of the two objects is told
    // about the contact.
    Contacts& shipLog = ship.AddComponent<Contacts>();
    engine::GameObject& hull = scene.CreateObject("Hull", &ship.GetTransform());
    hull.GetTransform().SetLocalPosition({1, 0, 0}); // leads the ship by one unit
    hull.AddComponent<engine::CircleCollider>(0.25f);
    Contacts& hullLog = hull.AddComponent<Contacts>();
    // The two bodies are the zone's and the ship's.
    EXPECT_EQ(world.BodyCount(), 2u) << "the hull has no body of its own";
    EXPECT_EQ(hull.GetComponent<engine::Collider>()->AttachedRigidbody(), &body);

    body.SetVelocity({10, 0});
    Step(13); // the hull is at x = -2 + 2.6 = 0.6
    EXPECT_EQ(hullLog.Lines, Lines{"enter Zone"});
    EXPECT_EQ(Log(zone).Lines, Lines{"enter Hull"});
    // The contact goes to the object that carries the collider, not to the one that owns the body,
    // and the zone likewise names the hull.
    EXPECT_TRUE(shipLog.Lines.empty());
}

TEST_F(ColliderTest, AColliderMovesOntoARigidbodyAddedAfterIt)
{
    engine::GameObject& zone = Make("Zone", {0, 0}, 0.5f, Kind::STATIC, true);
    engine::GameObject& ship = scene.CreateObject("Ship");
    ship.GetTransform().SetPosition({-3, 0, 0});
    engine::Collider& collider = ship.AddComponent<engine::CircleCollider>(0.25f);
    // One body is the zone's, the other the static one the collider was given because no Rigidbody
    // existed yet.
    EXPECT_EQ(world.BodyCount(), 2u);
    engine::Rigidbody& body = ship.AddComponent<engine::Rigidbody>();
    // The count stays at 2 because the collider's own static body goes away as the Rigidbody
    // brings in its own. A third body would mean the old one was left behind.
    EXPECT_EQ(world.BodyCount(), 2u);
    EXPECT_EQ(collider.AttachedRigidbody(), &body);

    body.SetVelocity({10, 0});
    // 12 steps of 0.02 seconds at speed 10 bring the ship from x = -3 to -0.6, far enough to touch
    // the zone.
    Step(12);
    EXPECT_EQ(Log(zone).Lines, Lines{"enter Ship"});

    body.SetEnabled(false); // the collider falls back to a static body where it stands
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
    // The exit is reported while stepping, so the world has to run on after the body is disabled.
    Step(3);
    EXPECT_EQ(Log(zone).Lines, (Lines{"enter Ship", "exit Ship"})) << "two static bodies do not meet";
}

TEST_F(ColliderTest, EveryColliderOfAnInstantiatedTemplateJoinsItsRigidbody)
{
    // The collider comes before the rigidbody on the root, and a child carries another.
    const engine::Template missile("Missile",
                                   [](engine::GameObject& root)
                                   {
                                       // At this moment the root has no Rigidbody, so the collider
                                       // has to be moved over once the next line adds one.
                                       root.AddComponent<engine::CircleCollider>(0.25f);
                                       root.AddComponent<engine::Rigidbody>();
                                       engine::GameObject& damage =
                                           root.GetScene().CreateObject("DestCollider", &root.GetTransform());
                                       damage.AddComponent<engine::CircleCollider>(0.3f).SetIsTrigger(true);
                                   });
    engine::GameObject& instance = scene.Instantiate(missile, nullptr, {4, 0, 0});
    // One body for the whole instance: neither the root's collider nor the child's may keep a
    // static body of its own.
    EXPECT_EQ(world.BodyCount(), 1u);
    const engine::Rigidbody* body = instance.GetComponent<engine::Rigidbody>();
    EXPECT_EQ(instance.GetComponent<engine::Collider>()->AttachedRigidbody(), body);
    EXPECT_EQ(instance.FindChild("DestCollider")->GetComponent<engine::Collider>()->AttachedRigidbody(),
              body);
}

// Bit n of a mask stands for layer n. A pair meets only if both sides agree, so each of the two
// middle rows clears a single bit on one side to show that one refusal is enough.
struct Filter
{
    const char* Name;
    std::uint32_t ShipMask;
    std::uint32_t ZoneMask;
    bool Meet;
};

// The ship is on layer 1, the zone on layer 2.
const Filter FILTERS[] = {
    {"both accept", ~0u, ~0u, true},
    {"the zone ignores the ship's layer", ~0u, ~(1u << 1), false},
    {"the ship ignores the zone's layer", ~(1u << 2), ~0u, false},
    {"each names only the other", 1u << 2, 1u << 1, true},
};

TEST_F(ColliderTest, CollidersMeetOnlyWhenEachMaskHoldsTheOthersLayer)
{
    for (const Filter& filter : FILTERS)
    {
        SCOPED_TRACE(filter.Name);
        engine::GameObject& zone = scene.CreateObject("Zone");
        zone.Layer = 2;
        engine::Collider& zoneCollider = zone.AddComponent<engine::CircleCollider>(1.0f);
        zoneCollider.SetIsTrigger(true);
        zoneCollider.SetCollidesWith(filter.ZoneMask);
        engine::GameObject& ship = scene.CreateObject("Ship");
        ship.Layer = 1;
        ship.AddComponent<engine::Rigidbody>();
        ship.AddComponent<engine::CircleCollider>(0.25f).SetCollidesWith(filter.ShipMask);
        // Zone and ship get no position of their own and so lie on top of each other; only the
        // masks decide whether a contact is logged.
        Contacts& log = ship.AddComponent<Contacts>();
        Step(2);
        EXPECT_EQ(log.Lines.size(), filter.Meet ? 1u : 0u);
        scene.Destroy(zone);
        scene.Destroy(ship);
        // Destroy only marks the objects, and the flush removes them. Without it this pair would
        // still be there to meet the next row's ship and spoil its count.
        scene.FlushDestroyed();
    }
}

TEST_F(ColliderTest, ShapesWithoutSizeAreLoggedAndGetTheDefault)
{
    // The warnings below are expected, so echoing is turned off to keep them out of the test
    // output. They are still counted.
    engine::Log::SetEcho(false);
    engine::Log::ResetCounts();
    // The colliders are built without a game object, so the size check and its warning must come
    // from the constructors themselves.
    const engine::CircleCollider circle(-1.0f);
    const engine::BoxCollider box(glm::vec2(2.0f, 0.0f));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 2u);
    EXPECT_EQ(circle.Radius(), 0.5f);
    // One side of zero is enough to reject the whole size: the valid width of 2 is replaced as
    // well.
    EXPECT_EQ(box.Size(), glm::vec2(1.0f));
    engine::Log::SetEcho(true);
}

} // namespace
} // namespace physics_test
