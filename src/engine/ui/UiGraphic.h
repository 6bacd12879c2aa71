// Something a UI element draws (an image, a text). The UiCanvas calls Draw in hierarchy
// order with the element's rectangle already in output pixels and the opacity and tint
// gathered on the way down. The element's object needs a RectTransform.
#pragma once

#include "engine/core/Component.h"

#include <SDL.h>

#include <glm/glm.hpp>

namespace engine
{

class GraphicsDevice;
class FontCache;

struct UiDrawContext
{
    GraphicsDevice& Device;
    FontCache& Fonts;
    SDL_FRect Rect;               // the element in output pixels, y down
    float PixelsPerUnit = 1.0f;   // output pixels per reference unit
    glm::vec2 Scale{1.0f};        // the Transform scale of the element and its parents, in Rect
    float Alpha = 1.0f;           // Opacity::Effective of the element
    glm::vec4 Tint{1.0f};         // RGBA multiplier from a button this element belongs to
    double Angle = 0.0;           // clockwise degrees on screen, about Pivot
    SDL_FPoint Pivot{0.0f, 0.0f}; // the pivot in pixels from the rectangle's top-left corner
};

class UiGraphic : public Component
{
public:
    // Draws the element. Nothing is drawn when the rectangle is under a pixel.
    virtual void Draw(const UiDrawContext& context) = 0;

    glm::vec4 Color{1.0f};     // RGBA 0..1, multiplies the art or text; alpha multiplies opacity
    bool RaycastTarget = true; // the pointer hits this element (and stops there)

protected:
    // Color times the tint, with the context's opacity folded into alpha, as bytes.
    SDL_Color _drawColor(const UiDrawContext& context) const;
};

} // namespace engine
