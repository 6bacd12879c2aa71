// An axis-aligned rectangle in canvas reference units: the 1080×1920 portrait reference
// screen, origin at its bottom-left corner, y up.
#pragma once

#include <glm/glm.hpp>

namespace engine
{

struct UiRect
{
    glm::vec2 Min{0.0f}; // bottom-left corner
    glm::vec2 Max{0.0f}; // top-right corner

    glm::vec2 Size() const { return Max - Min; }
    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    // Min edges inside, max edges outside, so neighbouring rectangles never both contain a point.
    bool Contains(glm::vec2 point) const
    {
        return point.x >= Min.x && point.x < Max.x && point.y >= Min.y && point.y < Max.y;
    }
};

} // namespace engine
