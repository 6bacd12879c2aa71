/*
 * Works out where a UI element lands on the canvas from its anchors, pivot, size and Transform.
 * _place recurses up to the outermost RectTransform, then _placeIn turns each parent's Placement
 * into its child's on the way back. A Placement keeps the unscaled layout rectangle apart from the
 * map to the canvas, so a parent's scale never alters how its children are anchored. Nothing is
 * cached, so each query walks the ancestors again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiCanvas.h"

#include <cassert>

namespace engine
{

UiRect RectTransform::Rect() const { return _place().CanvasRect(); }

SDL_FRect RectTransform::ScreenRect() const
{
    const UiCanvas* canvas = GetScene().Service<UiCanvas>();
    assert(canvas && "RectTransform::ScreenRect needs a UiCanvas service in the scene");
    return canvas->ToScreen(Rect());
}

glm::vec2 RectTransform::PivotPosition() const
{
    const Placement placement = _place();
    const UiRect& layout = placement.Layout;
    return placement.Scale * (layout.Min + layout.Size() * Pivot) + placement.Offset;
}

void RectTransform::Stretch()
{
    AnchorMin = {0.0f, 0.0f};
    AnchorMax = {1.0f, 1.0f};
    AnchoredPosition = {0.0f, 0.0f};
    SizeDelta = {0.0f, 0.0f};
}

UiRect RectTransform::Placement::CanvasRect() const
{
    const glm::vec2 a = Scale * Layout.Min + Offset;
    const glm::vec2 b = Scale * Layout.Max + Offset;
    return {glm::min(a, b), glm::max(a, b)}; // a negative scale mirrors the rectangle
}

RectTransform::Placement RectTransform::_place() const
{
    const RectTransform* above = _parentRect();
    return _placeIn(above ? above->_place() : Placement{});
}

RectTransform::Placement RectTransform::_placeIn(const Placement& outer) const
{
    const UiRect& parent = outer.Layout;
    const glm::vec2 anchorMin = parent.Min + AnchorMin * parent.Size();
    const glm::vec2 anchorMax = parent.Min + AnchorMax * parent.Size();
    const glm::vec2 size = anchorMax - anchorMin + SizeDelta;
    const Transform& transform = GetTransform();
    // With the default fields directly in the reference screen, both anchors fall on (540, 960),
    // so the pivot does too and the layout runs from (490, 910) to (590, 1010).
    const glm::vec2 pivot =
        anchorMin + (anchorMax - anchorMin) * Pivot + AnchoredPosition + glm::vec2(transform.LocalPosition());
    Placement placement;
    placement.Layout.Min = pivot - size * Pivot;
    placement.Layout.Max = placement.Layout.Min + size;

    // This element's scale about its own pivot, then the parent's map to the canvas.
    const glm::vec2 scale{transform.LocalScale()};
    // Scaling about the pivot maps p to pivot + scale * (p - pivot), which leaves pivot * (1 -
    // scale) as extra offset. With no outer scaling, pivot 540 and scale 0.5 add 270, and 540 *
    // 0.5 + 270 keeps the pivot at 540.
    placement.Offset = outer.Offset + outer.Scale * pivot * (1.0f - scale);
    placement.Scale = outer.Scale * scale;
    return placement;
}

const RectTransform* RectTransform::_parentRect() const
{
    // Ancestors without a RectTransform are passed over, so their own position and scale do not
    // move the element.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (const RectTransform* rect = t->Owner().GetComponent<RectTransform>())
            return rect;
    return nullptr;
}

} // namespace engine
