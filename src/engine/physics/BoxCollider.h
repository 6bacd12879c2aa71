// A rectangle collider: full width and height around the offset, turned with the object.
#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

class BoxCollider : public Collider
{
public:
    // Width and height in the object's local units, default 1 × 1; a size not above 0 on
    // either axis is refused with a log line.
    explicit BoxCollider(glm::vec2 size = {1.0f, 1.0f}, glm::vec2 offset = {});
    glm::vec2 Size() const { return m_size; }
    void SetSize(glm::vec2 size);

protected:
    b2Fixture* _createFixture(b2Body& body, b2FixtureDef& def, const Placement& placement) const override;

private:
    glm::vec2 m_size{1.0f, 1.0f};
};

} // namespace engine
