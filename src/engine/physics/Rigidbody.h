// A body that the physics world moves: dynamic (pushed by forces and by contacts) or
// kinematic (moved only by its velocity and MovePosition, pushing dynamic bodies aside).
// The colliders on its object and on its children join it. The body exists while the
// component is enabled and its object active: it enters the world at the transform's
// pose with no velocity, and every step the world writes its pose back to the transform.
// World units, seconds; angles in degrees, anticlockwise about z.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

class b2Body;

namespace engine
{

class Collider;
class PhysicsWorld;

class Rigidbody : public Component
{
public:
    // Kinematic bodies ignore forces and mass and are not pushed by anything; they meet
    // dynamic bodies and every trigger. Switching at runtime keeps the body's overlaps
    // (no trigger exit and enter is reported for the switch itself) and its sleep.
    bool IsKinematic() const { return m_kinematic; }
    void SetIsKinematic(bool kinematic);

    // Mass, default 1, whatever the size of the colliders; forces are divided by it.
    // A value that is not above 0 is refused with a log line.
    float Mass() const { return m_mass; }
    void SetMass(float mass);

    // Linear velocity in world units per second. A body moves at most 2 units per step
    // (100 units/s at the 0.02 s step): a faster velocity is clamped by the next step.
    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 velocity);
    // Spin in degrees per second, at most 90 degrees per step (4500/s at 0.02 s). Kept at
    // 0 while the rotation is frozen.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Drag, per second: each step the velocity is divided by (1 + step × damping).
    // 0 (the default) keeps it.
    float LinearDamping() const { return m_linearDamping; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return m_angularDamping; }
    void SetAngularDamping(float damping);

    // Adds a force (mass × units/s²) for the next step only; calls before a step add up.
    // Wakes a sleeping body. Kinematic bodies ignore it.
    void AddForce(glm::vec2 force);
    // A force applied on every step, on top of AddForce, until it is changed.
    glm::vec2 ConstantForce{0.0f};

    // Locks the rotation: contacts and angular velocity no longer turn the body. The game
    // may still turn it by setting the transform's rotation.
    bool FreezeRotation() const { return m_freezeRotation; }
    void SetFreezeRotation(bool freeze);

    // A sleeping body keeps still (its velocity is zeroed) and costs nothing until a
    // force, a velocity, a contact with a moving body, a teleport or WakeUp wakes it.
    // The world also puts bodies to sleep on its own after half a second at rest.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Moves the body to `position` during the next step, sweeping through whatever lies
    // on the way, so contacts and triggers there are reported; its velocity is the same
    // afterwards. Meant for kinematic bodies, and limited like any motion to 2 units per
    // step. On an inactive object it just sets the transform's position.
    void MovePosition(glm::vec2 position);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    void _applySettings();
    void _applyMass();

    PhysicsWorld* m_world = nullptr;    // while the body exists
    b2Body* m_body = nullptr;           // null while not in the world
    std::vector<Collider*> m_colliders; // the colliders on this body
    std::size_t m_index = 0;            // place in the world's list of bodies
    glm::vec3 m_syncedPosition{0.0f};   // the transform as the world last left it
    glm::quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t m_syncedAt = 0; // Transform::PoseClock() when that pose was read or written

    bool m_kinematic = false;
    bool m_freezeRotation = false;
    float m_mass = 1.0f;
    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.0f;
    glm::vec2 m_velocity{0.0f};     // used while there is no body: the body starts with it
    float m_angularVelocity = 0.0f; // radians per second, likewise
    glm::vec2 m_force{0.0f};        // AddForce total for the next step
    glm::vec2 m_moveTarget{0.0f};
    bool m_moving = false; // MovePosition is pending or under way
    glm::vec2 m_velocityBeforeMove{0.0f};
    bool m_gliding = false; // kinematic, moved a step's length from outside: carried there by the step
    glm::vec2 m_velocityBeforeGlide{0.0f};
    float m_angularVelocityBeforeGlide = 0.0f;
    bool m_turning = false; // turned by the step's spin to m_turnTarget (radians), not by a teleport
    float m_turnTarget = 0.0f;
};

} // namespace engine
