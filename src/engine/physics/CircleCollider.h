// A disc-shaped collider: a radius around the offset. With a non-uniform object scale
// the larger of the x and y scales sizes the disc.
#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

class CircleCollider : public Collider
{
public:
    // Radius in the object's local units, default 0.5; a value that is not above 0 is
    // refused with a log line.
    explicit CircleCollider(float radius = 0.5f, glm::vec2 offset = {});
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

protected:
    b2Fixture* _createFixture(b2Body& body, b2FixtureDef& def, const Placement& placement) const override;

private:
    float m_radius = 0.5f;
};

} // namespace engine
