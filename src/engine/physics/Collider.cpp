/*
 * Stores a collider's settings and passes its enabling, disabling and destruction on to the
 * scene's PhysicsWorld. Out of the world a setting is only stored, to be used once a fixture
 * exists; in it, the trigger flag and mask act on the live fixture, while a new offset needs a
 * rebuilt one.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine
{

void Collider::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::_find(*this))
        world->_attachCollider(*this);
}

void Collider::OnDisable()
{
    if (m_world)
        m_world->_detachCollider(*this);
}

void Collider::OnDestroy()
{
    // Also when out of the world: exits may still be owed to the partners it left.
    if (PhysicsWorld* world = GetScene().Service<PhysicsWorld>())
        world->_forgetCollider(*this);
}

void Collider::SetIsTrigger(bool isTrigger)
{
    m_isTrigger = isTrigger;
    if (m_fixture)
        m_fixture->SetSensor(isTrigger);
}

void Collider::SetOffset(glm::vec2 offset)
{
    m_offset = offset;
    _reshape();
}

void Collider::SetCollidesWith(std::uint32_t mask)
{
    m_collidesWith = mask;
    if (m_fixture)
        m_fixture->Refilter();
}

glm::vec2 Collider::_centre(const Placement& placement) const
{
    // Scaled before it is turned: offset (1, 0) at scale 2 and a quarter turn lands at (0, 2).
    const glm::vec2 offset = m_offset * placement.Scale;
    const float c = std::cos(placement.Angle), s = std::sin(placement.Angle);
    return placement.Position + glm::vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y);
}

void Collider::_reshape()
{
    if (m_world)
        m_world->_rebuildFixture(*this);
}

} // namespace engine
