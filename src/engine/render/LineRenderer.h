// A polyline of constant width and colour through a list of points, optionally closed
// into a loop; drawn as one triangle strip.
#pragma once

#include "engine/render/Drawable.h"
#include "engine/render/Ribbon.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine
{

class LineRenderer : public Drawable
{
public:
    bool Draw(const CameraView& view, GraphicsDevice& device) override;

    std::vector<glm::vec3> Points; // in world units; set the whole list (reserve it once)
    bool WorldSpace = true; // false: points are in the object's own space (move, turn and scale with it)
    float Width = 0.1f;     // world units
    glm::vec4 Color{1.0f};  // RGBA, each 0..1; alpha times the object's Opacity
    bool Loop = false;      // joins the last point back to the first

private:
    Ribbon m_ribbon;
};

} // namespace engine
