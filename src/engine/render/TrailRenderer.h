// A ribbon left behind a moving object: each late frame it records the object's world
// position (once it has moved MinVertexDistance), and draws the points younger than Time
// seconds as a strip from the object back to the oldest point, its width and colour
// taken along the length (0 at the object, 1 at the tail).
#pragma once

#include "engine/render/Curve.h"
#include "engine/render/Drawable.h"
#include "engine/render/Ribbon.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace engine
{

class TrailRenderer : public Drawable
{
public:
    // Forgets every recorded point (before a jump, so that no line crosses the map).
    void Clear();
    // Recorded points still alive.
    std::size_t PointCount() const { return m_points.size(); }

    float Time = 0.5f;              // seconds a point lives: the trail's length; 0 draws nothing
    float Width = 0.2f;             // world units at full width
    FloatCurve WidthOverLength;     // width multiplier from the object (0) to the tail (1)
    ColorGradient ColorOverLength;  // RGBA from the object (0) to the tail (1)
    float MinVertexDistance = 0.1f; // world units between recorded points
    bool Emitting = true;           // false: records nothing; the rest fades out
    std::size_t MaxPoints = 256;    // the oldest points go first beyond this

    void LateUpdate() override;
    bool Draw(const CameraView& view, GraphicsDevice& device) override;

private:
    struct Point
    {
        glm::vec3 Position;
        double Born; // game time, seconds
    };

    void _dropExpired(double now);

    std::vector<Point> m_points; // oldest first
    Ribbon m_ribbon;
};

} // namespace engine
