/*
 * Turns a list of points into one ribbon in output pixels, returning false as soon as the line
 * proves to have no extent, to lie out of view or to be fully transparent.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/render/CameraView.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SdlColor.h"

namespace engine
{

bool LineRenderer::Draw(const CameraView& view, GraphicsDevice& device)
{
    if (Points.size() < 2 || Width <= 0.0f)
        return false;
    const glm::mat4 toWorld = WorldSpace ? glm::mat4(1.0f) : GetTransform().LocalToWorld();
    glm::vec2 min(toWorld * glm::vec4(Points.front(), 1.0f));
    glm::vec2 max = min;
    for (const glm::vec3& point : Points)
    {
        const glm::vec2 world(toWorld * glm::vec4(point, 1.0f));
        min = glm::min(min, world);
        max = glm::max(max, world);
    }
    // A mitred corner reaches at most twice the half width from its point, so a margin of one full
    // Width keeps it from being culled: Width 0.1 gives 0.05 × 2 = 0.1.
    if (!view.Overlaps(min - Width, max + Width))
        return false;
    const SDL_Color color = ToSdlColor(glm::vec4(glm::vec3(Color), Color.a * Opacity::Effective(Object())));
    if (color.a == 0)
        return false;

    m_ribbon.Clear();
    m_ribbon.Reserve(Points.size());
    const float pixelWidth = Width * view.PixelsPerUnit;
    for (const glm::vec3& point : Points)
        m_ribbon.Add(view.WorldToScreen(glm::vec2(toWorld * glm::vec4(point, 1.0f))), pixelWidth, color);
    // Closing two points would lay the same segment down twice, so a loop needs three.
    m_ribbon.Draw(device.Geometry(), Loop && Points.size() > 2);
    return true;
}

} // namespace engine
