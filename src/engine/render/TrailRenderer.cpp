/*
 * Remembers where the object has been and draws those places as a ribbon. LateUpdate drops expired
 * points and then appends the current position; Draw leaves the points alone, culls, and refills
 * the ribbon from the object back to the oldest point. Both lean on m_points being in order of
 * birth, which holds because points are appended at the back and erased at the front.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/core/Time.h"
#include "engine/render/CameraView.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SdlColor.h"

#include <algorithm>

namespace engine
{

void TrailRenderer::Clear() { m_points.clear(); }

void TrailRenderer::_dropExpired(double now)
{
    // The first point young enough ends the expired run. With Time 0.5 and now 10.0, a point born
    // at 9.5 goes and one born at 9.75 stays.
    const auto alive = std::find_if(m_points.begin(), m_points.end(),
                                    [&](const Point& point) { return now - point.Born < Time; });
    m_points.erase(m_points.begin(), alive);
}

void TrailRenderer::LateUpdate()
{
    const double now = engine::Time::GameTime();
    _dropExpired(now);
    if (!Emitting || Time <= 0.0f)
        return;
    const glm::vec3 position = GetTransform().Position();
    // Measured from the last recorded point, not the last frame, so slow movement still adds up to
    // a new point.
    if (!m_points.empty() && glm::distance(m_points.back().Position, position) < MinVertexDistance)
        return;
    // With a limit of 0 the erase below would run on an empty vector.
    if (MaxPoints == 0)
        return;
    if (m_points.capacity() < MaxPoints)
    {
        m_points.reserve(MaxPoints); // once: the trail then records without allocating
        // One more than MaxPoints, for the object's own position that Draw adds while emitting.
        m_ribbon.Reserve(MaxPoints + 1);
    }
    if (m_points.size() >= MaxPoints)
        m_points.erase(m_points.begin());
    m_points.push_back(Point{position, now});
}

bool TrailRenderer::Draw(const CameraView& view, GraphicsDevice& device)
{
    if (Time <= 0.0f || m_points.empty())
        return false;
    const double now = engine::Time::GameTime();
    const glm::vec3 head = GetTransform().Position();

    // Cull by the box around every point, widened by the trail's width.
    glm::vec2 min(head), max(head);
    for (const Point& point : m_points)
    {
        min = glm::min(min, glm::vec2(point.Position));
        max = glm::max(max, glm::vec2(point.Position));
    }
    if (!view.Overlaps(min - Width, max + Width))
        return false;

    const float opacity = Opacity::Effective(Object());
    const float pixelWidth = Width * view.PixelsPerUnit;
    auto add = [&](glm::vec3 position, float age)
    {
        // Place along the ribbon goes by age, not distance: age 0.125 with Time 0.5 gives 0.25.
        const float along = std::clamp(age / Time, 0.0f, 1.0f);
        glm::vec4 color = ColorOverLength.Evaluate(along);
        color.a *= opacity;
        m_ribbon.Add(view.WorldToScreen(glm::vec2(position)), pixelWidth * WidthOverLength.Evaluate(along),
                     ToSdlColor(color));
    };
    m_ribbon.Clear();
    // While emitting the strip reaches the object itself, newest point first.
    if (Emitting)
        add(head, 0.0f);
    for (auto it = m_points.rbegin(); it != m_points.rend(); ++it)
        add(it->Position, static_cast<float>(now - it->Born));
    m_ribbon.Draw(device.Geometry(), false);
    return m_ribbon.PointCount() >= 2;
}

} // namespace engine
