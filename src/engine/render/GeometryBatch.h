// Triangles of consecutive drawables gathered into one SDL_RenderGeometry call: trails,
// lines and particle systems append their vertices here instead of drawing at once. A run
// lasts while the texture (and its blend mode) stays the same; a different one, or
// anything drawn another way (a sprite, the UI), flushes it first, so the picture is
// drawn in exactly the order it was asked for. The buffers keep their capacity: a steady
// frame allocates nothing here.
//
// Untextured strips are drawn with a white 1×1 texture (Plain()): SDL 2.26's software
// renderer fills every untextured blended triangle through a temporary surface of its own
// (four allocations a triangle), while it draws textured ones straight into the target;
// white texels times the vertex colours give the same picture on every renderer.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace engine
{

class GeometryBatch
{
public:
    GeometryBatch();
    ~GeometryBatch();
    GeometryBatch(const GeometryBatch&) = delete;
    GeometryBatch& operator=(const GeometryBatch&) = delete;

    // Draws into this renderer from now on (null: draws nothing). Anything pending is
    // dropped with the old renderer's textures.
    void Attach(SDL_Renderer* renderer);

    // The white texture untextured strips are drawn with; null without a renderer.
    SDL_Texture* Plain() const { return m_plain; }

    // Appends triangles: `indices` (three a triangle) index into `vertices`. Textured
    // triangles take each texel times the vertex colour (the texture's own colour and
    // alpha modulation are ignored); null draws plain colour.
    void Add(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
             int indexCount);
    // Draws what is pending. Call before drawing anything else through the renderer.
    void Flush();

    // SDL_RenderGeometry calls made so far (tests check the batching).
    std::size_t DrawCalls() const { return m_drawCalls; }

private:
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_plain = nullptr;
    SDL_Texture* m_texture = nullptr; // of the pending run
    SDL_BlendMode m_blend = SDL_BLENDMODE_BLEND;
    // Room for a busy frame's trails and particles from the start, so that play never
    // grows the buffers.
    static constexpr std::size_t M_RESERVED_VERTICES = 8192;

    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    std::size_t m_drawCalls = 0;
};

} // namespace engine
