// An axis-aligned box given by its centre and half-extents: the playfield's extent in the
// x/y plane (z extent 0), which the ship's edge wrap and the backdrop read.
#pragma once

#include <glm/glm.hpp>

namespace game
{

// Margin inside the field's bounds that placed items keep free on every side, world units.
constexpr float FIELD_MARGIN = 45.0f;

struct Bounds
{
    glm::vec3 Center{0.0f};  // world units
    glm::vec3 Extents{0.0f}; // half the size on each axis, world units, >= 0

    glm::vec3 Min() const { return Center - Extents; }
    glm::vec3 Max() const { return Center + Extents; }
    glm::vec3 Size() const { return Extents * 2.0f; }
    // Makes the box span from min to max (each component of max >= min).
    void SetMinMax(glm::vec3 min, glm::vec3 max)
    {
        Extents = (max - min) * 0.5f;
        Center = min + Extents;
    }
};

} // namespace game
