/*
 * Keeps a list of registered drawables and draws them in order through a camera. Drawables enter
 * and leave through _add and _remove, which may disturb the order; _sort restores it at the start
 * of each drawn frame. Each drawable stores its index in the list, so whatever moves an entry must
 * also update that entry's slot.
 */
#include "engine/render/WorldRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/GraphicsDevice.h"

#include <algorithm>

namespace engine
{

namespace
{

bool _drawsBefore(const Drawable* a, const Drawable* b)
{
    if (a->SortingOrder != b->SortingOrder)
        return a->SortingOrder < b->SortingOrder;
    // std::sort is not stable, so without this tie-break equal orders could swap places and
    // flicker.
    return a->CreationIndex() < b->CreationIndex();
}

} // namespace

WorldRenderer::WorldRenderer(GraphicsDevice& device) : m_device(device) {}

WorldRenderer::~WorldRenderer()
{
    // Drawables outliving the renderer must not reach back into it.
    for (Drawable* drawable : m_drawables)
        drawable->m_renderer = nullptr;
}

void WorldRenderer::_add(Drawable& drawable)
{
    if (drawable.m_renderer == this)
        return;
    drawable.m_renderer = this;
    drawable.m_slot = m_drawables.size();
    m_drawables.push_back(&drawable);
}

void WorldRenderer::_remove(Drawable& drawable)
{
    // The last entry fills the gap, so removal needs no search or shifting. When the drawable is
    // itself the last, it is written over itself and then popped.
    const std::size_t slot = drawable.m_slot;
    Drawable* last = m_drawables.back();
    m_drawables[slot] = last;
    last->m_slot = slot;
    m_drawables.pop_back();
    drawable.m_renderer = nullptr;
}

void WorldRenderer::_sort()
{
    // Orders rarely change between frames: checking is linear, sorting only when needed.
    if (std::is_sorted(m_drawables.begin(), m_drawables.end(), _drawsBefore))
        return;
    std::sort(m_drawables.begin(), m_drawables.end(), _drawsBefore);
    // _remove trusts these slots; a stale one would take out the wrong drawable.
    for (std::size_t i = 0; i < m_drawables.size(); ++i)
        m_drawables[i]->m_slot = i;
}

void WorldRenderer::Render()
{
    const Camera* camera = Camera::Main();
    if (!camera)
    {
        if (!m_warnedNoCamera)
            Log::Warning("WorldRenderer: no main camera, the world is not drawn");
        m_warnedNoCamera = true;
        m_lastDrawn = 0;
        return;
    }
    // Re-arms the warning, so losing the camera again is logged again.
    m_warnedNoCamera = false;
    Render(*camera);
}

void WorldRenderer::Render(const Camera& camera)
{
    // Reset before the early returns, so a frame that draws nothing reports 0.
    m_lastDrawn = 0;
    SDL_Renderer* renderer = m_device.Renderer();
    if (!renderer)
        return;
    const CameraView view = camera.View();
    if (view.PixelsPerUnit <= 0.0f)
        return;
    _sort();
    SDL_RenderSetClipRect(renderer, &view.Viewport);
    for (Drawable* drawable : m_drawables)
        if (drawable->Draw(view, m_device))
            ++m_lastDrawn;
    m_device.Geometry().Flush(); // inside the viewport's clip, before the UI
    SDL_RenderSetClipRect(renderer, nullptr);
}

} // namespace engine
