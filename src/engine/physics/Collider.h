// The shape of an object in the physics world; CircleCollider and BoxCollider are the
// shapes. A collider joins the body of the nearest enabled Rigidbody on its object or a
// parent, at its place relative to that body when it joins. Without one it is a static
// body of its own at its object's pose; the game may move or turn that object and the
// world follows before the next step. A trigger pushes nothing: while it overlaps another
// collider both objects get OnTriggerEnter, OnTriggerStay and OnTriggerExit. The object's
// Layer and scale are read when the collider joins the world (OnEnable).
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine
{

class PhysicsWorld;
class Rigidbody;

class Collider : public Component
{
public:
    // A trigger reports overlaps instead of colliding. Default false.
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger);

    // Centre of the shape from the object's origin, in the object's local units.
    glm::vec2 Offset() const { return m_offset; }
    void SetOffset(glm::vec2 offset);

    // The layers this collider meets, bit i for GameObject::Layer i; all by default. Two
    // colliders meet only when each one's mask holds the other's layer.
    std::uint32_t CollidesWith() const { return m_collidesWith; }
    void SetCollidesWith(std::uint32_t mask);

    // The body this collider is part of; null when it is static or not in the world.
    Rigidbody* AttachedRigidbody() const { return m_rigidbody; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(glm::vec2 offset) : m_offset(offset) {}

    // Where the collider's object sits in its body's frame (radians), and its scale.
    struct Placement
    {
        glm::vec2 Position;
        float Angle;
        glm::vec2 Scale;
    };
    // Creates the shape's fixture on body, from def (filter, sensor flag and owner already
    // filled in).
    virtual b2Fixture* _createFixture(b2Body& body, b2FixtureDef& def, const Placement& placement) const = 0;
    // The shape's centre in the body's frame: the placement plus the scaled, turned offset.
    glm::vec2 _centre(const Placement& placement) const;
    // A shape setting changed: the shape is rebuilt if it is in the world.
    void _reshape();

private:
    friend class PhysicsWorld;

    PhysicsWorld* m_world = nullptr; // while in the world
    b2Fixture* m_fixture = nullptr;  // null while not in the world
    b2Body* m_body = nullptr;        // the static body it owns, or its rigidbody's body
    Rigidbody* m_rigidbody = nullptr;
    std::uint32_t m_id = 0;           // fresh each time it joins the world, 0 while out of it
    std::uint32_t m_category = 1;     // 1 << Layer, when it joined
    std::size_t m_staticIndex = 0;    // place in the world's list of static colliders
    glm::vec3 m_syncedPosition{0.0f}; // static: the transform the body was placed at
    glm::quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t m_syncedAt = 0; // Transform::PoseClock() when that pose was read

    bool m_isTrigger = false;
    glm::vec2 m_offset;
    std::uint32_t m_collidesWith = 0xFFFFFFFFu;
};

} // namespace engine
