// The base of every component the world renderer draws (sprites, particles, trails,
// lines). While enabled and active it is registered with its scene's WorldRenderer,
// which draws all of them each frame in SortingOrder, ties in creation order. A subclass
// that overrides OnEnable or OnDisable calls these first.
#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <cstdint>

namespace engine
{

struct CameraView;
class GraphicsDevice;
class WorldRenderer;

class Drawable : public Component
{
public:
    Drawable();
    ~Drawable() override;

    // Draws itself into the view when it is visible in it; true when something was drawn.
    virtual bool Draw(const CameraView& view, GraphicsDevice& device) = 0;

    // Order of creation among every drawable of the process (breaks SortingOrder ties).
    std::uint64_t CreationIndex() const { return m_creationIndex; }

    int SortingOrder = 0; // higher draws later, on top

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class WorldRenderer;

    std::uint64_t m_creationIndex;
    WorldRenderer* m_renderer = nullptr; // where it is registered, while it is
    std::size_t m_slot = 0;              // its index in the renderer's list
};

} // namespace engine
