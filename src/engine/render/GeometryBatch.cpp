/*
 * Collects triangles and sends them to SDL in as few calls as their order allows. Add appends to
 * the shared vertex and index buffers, and calls Flush first when the texture or blend mode
 * differs from the pending run's. Attach sets the renderer and must run before Add has any effect.
 */
#include "engine/render/GeometryBatch.h"

#include "engine/core/Log.h"

#include <string>

namespace engine
{

GeometryBatch::GeometryBatch()
{
    m_vertices.reserve(M_RESERVED_VERTICES);
    // Three indices to two vertices is the ratio of quads: 4 vertices, 6 indices.
    m_indices.reserve(M_RESERVED_VERTICES * 3 / 2);
}

GeometryBatch::~GeometryBatch()
{
    Attach(nullptr);
}

// Call this before destroying the old renderer, which would destroy m_plain along with its other
// textures.
void GeometryBatch::Attach(SDL_Renderer* renderer)
{
    m_vertices.clear();
    m_indices.clear();
    m_texture = nullptr;
    if (m_plain)
        SDL_DestroyTexture(m_plain);
    m_plain = nullptr;
    m_renderer = renderer;
    if (!renderer)
        return;
    m_plain = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 white = 0xFFFFFFFF;
    if (!m_plain || SDL_UpdateTexture(m_plain, nullptr, &white, sizeof(white)) != 0)
    {
        Log::Warning(std::string("Graphics: no plain texture, strips are drawn untextured: ") +
                     SDL_GetError());
        if (m_plain)
            SDL_DestroyTexture(m_plain);
        m_plain = nullptr;
        return;
    }
    SDL_SetTextureBlendMode(m_plain, SDL_BLENDMODE_BLEND);
}

void GeometryBatch::Add(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount)
{
    if (!m_renderer || vertexCount <= 0 || indexCount <= 0)
        return;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (texture)
        SDL_GetTextureBlendMode(texture, &blend);
    else
        SDL_GetRenderDrawBlendMode(m_renderer, &blend);
    // Flush draws with m_texture, so the pending run must go out before that is overwritten.
    if (!m_indices.empty() && (texture != m_texture || blend != m_blend))
        Flush();
    m_texture = texture;
    m_blend = blend;
    // Taken before the insert: with 4 vertices pending, the caller's indices 0, 1, 2 become 4, 5,
    // 6.
    const int base = static_cast<int>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i)
        m_indices.push_back(base + indices[i]);
}

void GeometryBatch::Flush()
{
    if (m_indices.empty())
        return;
    if (m_texture)
    {
        // Modulation stays on a texture between draws, so a tint set by an earlier copy would
        // colour these triangles too.
        SDL_SetTextureColorMod(m_texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(m_texture, 255);
    }
    SDL_RenderGeometry(m_renderer, m_texture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                       m_indices.data(), static_cast<int>(m_indices.size()));
    ++m_drawCalls;
    m_vertices.clear();
    m_indices.clear();
}

} // namespace engine
