/*
 * Keeps a width and height that are both above 0 and turns them into a Box2D polygon when the
 * physics world asks for a fixture. A new size is stored before _reshape is called, because the
 * world then builds the replacement fixture from the stored value.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{

namespace
{

// Box2D aborts on a polygon without area, as a box scaled to nothing would be.
constexpr float M_MIN_HALF_EXTENT = b2_linearSlop;

std::string _sizeText(glm::vec2 size) { return std::to_string(size.x) + " x " + std::to_string(size.y); }

} // namespace

BoxCollider::BoxCollider(glm::vec2 size, glm::vec2 offset) : Collider(offset)
{
    if (size.x > 0.0f && size.y > 0.0f)
        m_size = size;
    else
        Log::Warning("BoxCollider: size " + _sizeText(size) + " is not above 0, using " + _sizeText(m_size));
}

void BoxCollider::SetSize(glm::vec2 size)
{
    // Written in negated form so that NaN is refused too.
    if (!(size.x > 0.0f && size.y > 0.0f))
    {
        Log::Warning("BoxCollider on '" + Object().Name() + "': size " + _sizeText(size) +
                     " is not above 0, keeping " + _sizeText(m_size));
        return;
    }
    m_size = size;
    _reshape();
}

b2Fixture* BoxCollider::_createFixture(b2Body& body, b2FixtureDef& def, const Placement& placement) const
{
    b2PolygonShape shape;
    const glm::vec2 centre = _centre(placement);
    // SetAsBox takes half extents: width 4 at scale -0.5 gives 0.5 * 4 * 0.5 = 1. The absolute
    // value keeps a mirrored object's box positive.
    const float halfWidth = std::max(0.5f * m_size.x * std::abs(placement.Scale.x), M_MIN_HALF_EXTENT);
    const float halfHeight = std::max(0.5f * m_size.y * std::abs(placement.Scale.y), M_MIN_HALF_EXTENT);
    shape.SetAsBox(halfWidth, halfHeight, b2Vec2(centre.x, centre.y), placement.Angle);
    def.shape = &shape;
    return body.CreateFixture(&def);
}

} // namespace engine
