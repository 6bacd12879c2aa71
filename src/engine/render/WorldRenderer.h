// Draws the game world each frame: every enabled drawable of the scene (sprites,
// particles, trails, lines) seen by the main camera, in SortingOrder (ties in creation
// order), clipped to the letterboxed viewport. A scene service; drawables register
// themselves while enabled, so a frame never walks the scene. Consecutive trails, lines
// and particle systems share geometry calls (GeometryBatch) without changing the order.
// The UI overlay draws after.
#pragma once

#include <cstddef>
#include <vector>

namespace engine
{

class Camera;
class Drawable;
class GraphicsDevice;

class WorldRenderer
{
public:
    // The device must stay open for as long as this renderer is used.
    explicit WorldRenderer(GraphicsDevice& device);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    GraphicsDevice& Device() const { return m_device; }

    // Draws the world as Camera::Main() sees it; nothing (one warning per run of frames
    // without one) when there is no main camera. Call between the device's BeginFrame
    // and EndFrame, before the UI.
    void Render();
    // Draws the world as this camera sees it.
    void Render(const Camera& camera);

    // Registered drawables, and how many drew something in the last Render.
    std::size_t DrawableCount() const { return m_drawables.size(); }
    std::size_t LastDrawnCount() const { return m_lastDrawn; }

private:
    friend class Drawable;

    void _add(Drawable& drawable);
    void _remove(Drawable& drawable);
    void _sort();

    GraphicsDevice& m_device;
    std::vector<Drawable*> m_drawables; // kept sorted lazily, each knows its slot
    std::size_t m_lastDrawn = 0;
    bool m_warnedNoCamera = false;
};

} // namespace engine
