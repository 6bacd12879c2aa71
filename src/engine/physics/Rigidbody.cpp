/*
 * Keeps a body's settings in members and passes them on to the Box2D body whenever one exists.
 * Enabling asks the scene's physics world to add the body, and disabling or destroying has it
 * removed; in between, m_body is non-null and setters act on it at once. Velocities live in one
 * place at a time: in Box2D while there is a body, otherwise in the members. Forces and move
 * targets are only recorded here, for the world's next step. Changes that make Box2D recompute
 * mass from the fixtures must be followed by _applyMass.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <string>

namespace engine
{

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::_find(*this))
        world->_addRigidbody(*this);
}

void Rigidbody::OnDisable()
{
    if (m_world)
        m_world->_removeRigidbody(*this);
}

void Rigidbody::OnDestroy()
{
    // m_world is null while there is no body, so a destroy that follows a disable does nothing.
    if (m_world)
        m_world->_removeRigidbody(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (m_kinematic == kinematic)
        return;
    // Set before the body check, so the choice is kept without a body, and before _applyMass,
    // which reads it.
    m_kinematic = kinematic;
    if (!m_body)
        return;
    // Box2D wakes a body whose type changes; a stopped ship stays asleep.
    const bool asleep = !m_body->IsAwake();
    m_body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    if (asleep)
        m_body->SetAwake(false);
    // SetType recomputed the mass from the fixtures, so a body turned dynamic needs its set mass
    // again.
    _applyMass();
}

void Rigidbody::SetMass(float mass)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(mass > 0.0f))
    {
        Log::Warning("Rigidbody on '" + Object().Name() + "': mass " + std::to_string(mass) +
                     " is not above 0, keeping " + std::to_string(m_mass));
        return;
    }
    m_mass = mass;
    _applyMass();
}

glm::vec2 Rigidbody::Velocity() const
{
    if (!m_body)
        return m_velocity;
    const b2Vec2 velocity = m_body->GetLinearVelocity();
    return glm::vec2(velocity.x, velocity.y);
}

void Rigidbody::SetVelocity(glm::vec2 velocity)
{
    if (m_body)
        m_body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    else
        m_velocity = velocity;
}

float Rigidbody::AngularVelocity() const
{
    return glm::degrees(m_body ? m_body->GetAngularVelocity() : m_angularVelocity);
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond)
{
    // Box2D works in radians; 180 degrees per second is stored as about 3.14.
    const float radians = m_freezeRotation ? 0.0f : glm::radians(degreesPerSecond);
    if (m_body)
        m_body->SetAngularVelocity(radians);
    else
        m_angularVelocity = radians;
}

void Rigidbody::SetLinearDamping(float damping)
{
    if (!(damping >= 0.0f))
    {
        Log::Warning("Rigidbody on '" + Object().Name() + "': linear damping " + std::to_string(damping) +
                     " is negative, keeping " + std::to_string(m_linearDamping));
        return;
    }
    m_linearDamping = damping;
    if (m_body)
        m_body->SetLinearDamping(damping);
}

void Rigidbody::SetAngularDamping(float damping)
{
    if (!(damping >= 0.0f))
    {
        Log::Warning("Rigidbody on '" + Object().Name() + "': angular damping " + std::to_string(damping) +
                     " is negative, keeping " + std::to_string(m_angularDamping));
        return;
    }
    m_angularDamping = damping;
    if (m_body)
        m_body->SetAngularDamping(damping);
}

void Rigidbody::AddForce(glm::vec2 force) { m_force += force; }

void Rigidbody::SetFreezeRotation(bool freeze)
{
    if (m_freezeRotation == freeze)
        return;
    m_freezeRotation = freeze;
    if (freeze)
        m_angularVelocity = 0.0f;
    if (!m_body)
        return;
    m_body->SetFixedRotation(freeze); // stops the spin and recomputes the mass
    _applyMass();
}

void Rigidbody::Sleep()
{
    if (m_body)
        m_body->SetAwake(false);
}

void Rigidbody::WakeUp()
{
    if (m_body)
        m_body->SetAwake(true);
}

bool Rigidbody::IsSleeping() const { return m_body && !m_body->IsAwake(); }

void Rigidbody::MovePosition(glm::vec2 position)
{
    if (!m_body)
    {
        Transform& transform = GetTransform();
        transform.SetPosition(glm::vec3(position, transform.Position().z));
        return;
    }
    // Only recorded: a second call before the step replaces the first target.
    m_moveTarget = position;
    m_moving = true;
}

void Rigidbody::_applyMass()
{
    if (!m_body || m_kinematic)
        return;
    // Box2D derives mass from the fixtures' areas; the game sets it directly. The shape of
    // the fixtures still decides how hard the body is to turn, scaled to the mass, and the
    // centre of mass stays at the object's origin, where forces are applied.
    m_body->ResetMassData();
    b2MassData data;
    m_body->GetMassData(&data);
    // Inertia grows in proportion to mass: fixtures giving mass 4 and inertia 2, with m_mass 10,
    // yield 2 * (10 / 4) = 5.
    float inertia = data.mass > 0.0f ? data.I * (m_mass / data.mass) : 0.0f;
    if (!(inertia > 0.0f))
        inertia = 0.5f * m_mass; // no colliders: a disc of radius 1
    data.mass = m_mass;
    data.center.SetZero();
    data.I = inertia;
    m_body->SetMassData(&data);
}

} // namespace engine
