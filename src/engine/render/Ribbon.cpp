/*
 * Builds a mitred triangle strip from the points gathered since the last Clear. Draw gives each
 * point a left and a right vertex, set across the averaged direction of its neighbouring segments,
 * then joins consecutive pairs with two triangles. The points survive Draw, while vertices and
 * indices are rebuilt on each call that has at least two points.
 */
#include "engine/render/Ribbon.h"

#include "engine/render/GeometryBatch.h"

#include <algorithm>

namespace engine
{

namespace
{

constexpr float M_MAX_MITER = 2.0f;    // a sharp corner widens at most this much
constexpr float M_MIN_SEGMENT = 1e-3f; // pixels; shorter segments carry no direction

} // namespace

void Ribbon::Reserve(std::size_t points)
{
    m_points.reserve(points);
    m_vertices.reserve(points * 2);
    m_indices.reserve(points * 6);
}

void Ribbon::Clear()
{
    m_points.clear();
}

void Ribbon::Add(glm::vec2 screen, float width, SDL_Color color)
{
    m_points.push_back(Point{screen, width * 0.5f, color});
}

void Ribbon::Draw(GeometryBatch& batch, bool closed)
{
    const std::size_t count = m_points.size();
    if (count < 2)
        return;
    m_vertices.clear();
    m_indices.clear();

    // Direction of the segment from point i to the next one, or a zero vector.
    auto segment = [&](std::size_t i) -> glm::vec2 {
        // The last point wraps to the first; Draw asks for that segment only when the strip is
        // closed.
        const std::size_t next = i + 1 < count ? i + 1 : 0;
        const glm::vec2 d = m_points[next].Screen - m_points[i].Screen;
        const float length = glm::length(d);
        return length > M_MIN_SEGMENT ? d / length : glm::vec2(0.0f);
    };

    glm::vec2 lastDirection(1.0f, 0.0f);
    for (std::size_t i = 0; i < count; ++i)
    {
        const bool hasIn = i > 0 || closed;
        const bool hasOut = i + 1 < count || closed;
        const glm::vec2 in = hasIn ? segment(i > 0 ? i - 1 : count - 1) : glm::vec2(0.0f);
        const glm::vec2 out = hasOut ? segment(i) : glm::vec2(0.0f);
        glm::vec2 tangent = in + out;
        float miter = 1.0f;
        // Both parts are unit vectors or zero, so the sum vanishes only on a reversal or when
        // neither segment has a direction.
        if (glm::length(tangent) > M_MIN_SEGMENT)
        {
            tangent = glm::normalize(tangent);
            // Keep the strip's edges parallel to both segments at a corner.
            const glm::vec2 reference = glm::length(out) > 0.0f ? out : in;
            // This is the cosine of half the turn. A right angle gives 0.707 and a mitre of 1.41;
            // beyond a 120 degree turn it falls below 0.5 and the mitre stays at 2. An open end
            // has one segment, hence a mitre of 1.
            const float cosine = glm::dot(tangent, reference);
            miter = std::min(1.0f / std::max(cosine, 1.0f / M_MAX_MITER), M_MAX_MITER);
        }
        else
        {
            tangent = glm::length(out) > 0.0f ? out : lastDirection; // a point doubled, or a reversal
        }
        lastDirection = tangent;
        const glm::vec2 normal(-tangent.y, tangent.x);
        const Point& point = m_points[i];
        const glm::vec2 offset = normal * point.HalfWidth * miter;
        const glm::vec2 left = point.Screen + offset;
        const glm::vec2 right = point.Screen - offset;
        m_vertices.push_back(SDL_Vertex{SDL_FPoint{left.x, left.y}, point.Color, SDL_FPoint{0.0f, 0.0f}});
        m_vertices.push_back(SDL_Vertex{SDL_FPoint{right.x, right.y}, point.Color, SDL_FPoint{0.0f, 1.0f}});
    }
    const std::size_t segments = closed ? count : count - 1;
    for (std::size_t s = 0; s < segments; ++s)
    {
        const int a = static_cast<int>(2 * s);
        // The modulo matters only for the closing segment: with 3 points, s = 2 joins vertices 4
        // and 5 to 0 and 1.
        const int b = static_cast<int>(2 * ((s + 1) % count));
        m_indices.insert(m_indices.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
    batch.Add(batch.Plain(), m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
              static_cast<int>(m_indices.size()));
}

} // namespace engine
