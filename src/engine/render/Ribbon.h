// A strip of triangles along a line of screen points, each point with its own width and
// colour: what trails and lines draw. Points are added each frame into buffers that keep
// their capacity, so a steady trail allocates nothing; the strip joins the frame's
// geometry batch.
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace engine
{

class GeometryBatch;

class Ribbon
{
public:
    // Keeps room for this many points without allocating.
    void Reserve(std::size_t points);
    void Clear();
    // Adds a point: output pixels, full width in pixels, colour.
    void Add(glm::vec2 screen, float width, SDL_Color color);
    std::size_t PointCount() const { return m_points.size(); }

    // Draws the strip through the points in order (and back to the first when closed),
    // joined with mitred corners, into the batch in plain colour. Nothing with fewer than
    // two points.
    void Draw(GeometryBatch& batch, bool closed);

private:
    struct Point
    {
        glm::vec2 Screen;
        float HalfWidth;
        SDL_Color Color;
    };

    std::vector<Point> m_points;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace engine
