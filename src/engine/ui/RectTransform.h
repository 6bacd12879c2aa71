// The layout rectangle of a UI element, placed relative to its parent's rectangle the way
// a commercial engine's UI does it: anchors are fractions of the parent rectangle, the
// pivot a fraction of this one, y up, sizes in reference units (the 1080×1920 portrait
// reference screen). The nearest ancestor with a RectTransform is the parent; an element
// with none above it is placed in the whole reference screen.
//
// The object's Transform animates the laid-out rectangle: its local x/y position is an
// extra offset in reference units, its local x/y scale scales the rectangle (and every
// child) about the pivot, and its z rotation turns the element's image about the pivot
// (layout, hit-testing and text ignore rotation).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <SDL.h>

#include <glm/glm.hpp>

namespace engine
{

class RectTransform : public Component
{
public:
    // The reference screen every layout is made for.
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    // Where the rectangle sits in canvas reference units (y up), after the Transform's
    // offset and scale of this element and every parent.
    UiRect Rect() const;
    // The same rectangle in output pixels (y down, top-left corner in x/y), through the
    // letterbox of the scene's UiCanvas (which must exist).
    SDL_FRect ScreenRect() const;
    // The point of the pivot in canvas reference units.
    glm::vec2 PivotPosition() const;

    // Stretches the rectangle over its whole parent (anchors 0..1, no size delta, no offset).
    void Stretch();

    glm::vec2 AnchorMin{0.5f, 0.5f};     // fraction of the parent rect for the lower-left anchor
    glm::vec2 AnchorMax{0.5f, 0.5f};     // and for the upper-right anchor
    glm::vec2 Pivot{0.5f, 0.5f};         // fraction of this rect that AnchoredPosition places
    glm::vec2 AnchoredPosition{0.0f};    // pivot offset from the anchor point, reference units
    glm::vec2 SizeDelta{100.0f, 100.0f}; // size beyond the anchors' span, reference units

private:
    friend class UiCanvas; // walks the tree handing each placement down to the children

    // The laid-out rectangle in the parent's space, and the map from this element's space
    // (the parent's space scaled about this pivot) to the canvas: canvas = Scale * p + Offset.
    struct Placement
    {
        UiRect Layout{{0.0f, 0.0f}, {REFERENCE_WIDTH, REFERENCE_HEIGHT}};
        glm::vec2 Scale{1.0f};
        glm::vec2 Offset{0.0f};

        UiRect CanvasRect() const;
    };
    Placement _place() const;
    Placement _placeIn(const Placement& parent) const;
    const RectTransform* _parentRect() const;
};

} // namespace engine
