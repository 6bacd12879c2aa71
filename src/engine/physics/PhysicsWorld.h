// The physics world of a scene, on Box2D: rigid bodies and colliders in the x/y plane,
// no gravity, world units as Box2D metres. Register it as a scene service before any
// collider is enabled, and run one Step per fixed step:
//     auto& physics = scene.AddService(std::make_unique<engine::PhysicsWorld>());
//     loop.StepPhysics = [&physics](float dt) { physics.Step(dt); };
// Trigger callbacks are delivered at the end of Step, when changing the world is safe:
// a callback may destroy, deactivate or create objects.
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2ContactFilter;
class b2Fixture;
class b2World;

namespace engine
{

class Collider;
class Component;
class GameObject;
class Rigidbody;

class PhysicsWorld
{
public:
    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // One step of dt seconds (usually the 0.02 s fixed step), in this order:
    //   1. teleports      bodies and static colliders whose transform the game moved or
    //                     turned since the last step are put there
    //   2. forces         AddForce and ConstantForce of every dynamic body, MovePosition
    //   3. simulation     Box2D moves the bodies and resolves contacts
    //   4. poses          every awake body's x, y and rotation about z are written to its
    //                     transform (z is kept)
    //   5. triggers       the overlaps involving a trigger are compared with the last
    //                     step's; OnTriggerExit, then OnTriggerEnter, then OnTriggerStay
    //                     (every step while overlapping) go to every enabled component of
    //                     both colliders' objects, each told the other collider's object.
    // A collider that left the world (disabled, deactivated, destroyed) while overlapping
    // makes the other object, if still active, get OnTriggerExit with it at the next step
    // (or when it is swept, if destroyed before); it gets nothing itself. Does nothing when
    // dt is not above 0.
    void Step(float dt);

    // Fills out with the object of every collider in the world that overlaps the circle
    // (centre, radius in world units) and whose layer bit is in layerMask, triggers
    // included; an object with several such colliders comes once per collider. Sees the
    // world as the last step or teleport left it. Does not allocate once out has room.
    // Returns the count.
    std::size_t OverlapCircle(glm::vec2 centre, float radius, std::uint32_t layerMask,
                              std::vector<GameObject*>& out);

    // Bodies in the Box2D world: one per rigidbody and one per static collider.
    std::size_t BodyCount() const;
    // The Box2D world itself, read-only: for measuring the engine against the bare library.
    const b2World& Box2DWorld() const { return *m_world; }
    // Box2D's solver iterations per step.
    static constexpr int M_VELOCITY_ITERATIONS = 8;
    static constexpr int M_POSITION_ITERATIONS = 3;

private:
    friend class Collider;
    friend class Rigidbody;

    enum class Contact : std::uint8_t
    {
        EXIT,
        ENTER,
        STAY
    };
    class LayerFilter;

    // Two colliders that overlap, the lower id first; sorted by ids.
    struct Pair
    {
        std::uint32_t IdA, IdB;
        Collider* A;
        Collider* B;
        bool Met = false; // its enter went out: a side leaving owes the other an exit
    };
    struct Event
    {
        Pair Colliders;
        Contact Kind;
    };
    // An exit owed to a collider whose partner left the world.
    struct Departure
    {
        Collider* Receiver;
        std::uint32_t ReceiverId;
        Collider* Departed;
        GameObject* DepartedObject;
    };

    // Called by the components. _find is the scene's world, or null (logged once).
    static PhysicsWorld* _find(const Component& component);
    void _addRigidbody(Rigidbody& rigidbody);
    void _removeRigidbody(Rigidbody& rigidbody);
    void _attachCollider(Collider& collider);
    void _detachCollider(Collider& collider);
    void _forgetCollider(Collider& collider);
    void _rebuildFixture(Collider& collider);

    // Step phases.
    void _pushMovedTransforms(float dt);
    bool _turnsByGlide(Rigidbody& rigidbody, glm::vec2 offset, float angle, float dt);
    void _applyForces(float dt);
    void _finishMoves();
    void _pullPoses();
    void _findOverlaps();
    void _addKinematicOverlaps(Rigidbody& rigidbody);
    void _compareOverlaps();
    void _deliverEvents(Contact kind);
    void _markMet(const Pair& pair); // the pair's enter is going out
    void _deliverDepartures();

    static bool _accepts(const b2Fixture* a, const b2Fixture* b); // the layer masks let them meet
    static Rigidbody* _nearestRigidbody(const Collider& collider);
    void _createFixture(Collider& collider, Rigidbody* rigidbody);
    void _removeFixture(Collider& collider);
    void _addOverlap(Collider& a, Collider& b);
    static void _send(GameObject& receiver, GameObject& other, Contact kind);

    std::unique_ptr<b2ContactFilter> m_filter;
    std::unique_ptr<b2World> m_world;
    std::vector<Rigidbody*> m_rigidbodies;
    std::vector<Collider*> m_statics;
    std::vector<Pair> m_overlaps; // as of the last step, less the colliders that left since
    std::vector<Pair> m_found;    // this step's overlaps, being gathered
    std::vector<Event> m_events;
    std::vector<Departure> m_departures;
    std::vector<Collider*> m_colliderScratch; // colliders of a body joining or leaving
    std::uint32_t m_nextId = 1;
};

} // namespace engine
