/*
 * Keeps a radius above 0 and turns it into a Box2D circle when the physics world asks for a
 * fixture; a new radius is stored first and then applied by having that fixture rebuilt.
 */
#include "engine/physics/CircleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{

CircleCollider::CircleCollider(float radius, glm::vec2 offset) : Collider(offset)
{
    if (radius > 0.0f)
        m_radius = radius;
    else
        Log::Warning("CircleCollider: radius " + std::to_string(radius) + " is not above 0, using " +
                     std::to_string(m_radius));
}

void CircleCollider::SetRadius(float radius)
{
    if (!(radius > 0.0f))
    {
        Log::Warning("CircleCollider on '" + Object().Name() + "': radius " + std::to_string(radius) +
                     " is not above 0, keeping " + std::to_string(m_radius));
        return;
    }
    m_radius = radius;
    _reshape();
}

b2Fixture* CircleCollider::_createFixture(b2Body& body, b2FixtureDef& def, const Placement& placement) const
{
    b2CircleShape shape;
    const glm::vec2 centre = _centre(placement);
    shape.m_p.Set(centre.x, centre.y);
    // Radius 0.5 at scale (2, -3) gives 0.5 * 3 = 1.5. The placement's angle matters only for the
    // centre, as a disc looks the same turned.
    shape.m_radius = m_radius * std::max(std::abs(placement.Scale.x), std::abs(placement.Scale.y));
    def.shape = &shape;
    // Box2D clones the shape, so the local one may go out of scope.
    return body.CreateFixture(&def);
}

} // namespace engine
