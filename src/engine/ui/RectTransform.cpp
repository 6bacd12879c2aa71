#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiCanvas.h"

#include <cassert>

namespace engine
{

UiRect RectTransform::Rect() const
{
    const Placement placement = _place();
    const glm::vec2 a = placement.Scale * placement.Layout.Min + placement.Offset;
    const glm::vec2 b = placement.Scale * placement.Layout.Max + placement.Offset;
    return {glm::min(a, b), glm::max(a, b)}; // a negative scale mirrors the rectangle
}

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

RectTransform::Placement RectTransform::_place() const
{
    Placement placement;
    UiRect parent{{0.0f, 0.0f}, {REFERENCE_WIDTH, REFERENCE_HEIGHT}};
    if (const RectTransform* above = _parentRect())
    {
        const Placement outer = above->_place();
        parent = outer.Layout;
        placement.Scale = outer.Scale;
        placement.Offset = outer.Offset;
    }

    const glm::vec2 anchorMin = parent.Min + AnchorMin * parent.Size();
    const glm::vec2 anchorMax = parent.Min + AnchorMax * parent.Size();
    const glm::vec2 size = anchorMax - anchorMin + SizeDelta;
    const Transform& transform = GetTransform();
    const glm::vec2 pivot = anchorMin + (anchorMax - anchorMin) * Pivot + AnchoredPosition +
                            glm::vec2(transform.LocalPosition());
    placement.Layout.Min = pivot - size * Pivot;
    placement.Layout.Max = placement.Layout.Min + size;

    // This element's scale about its own pivot, then the parent's map to the canvas.
    const glm::vec2 scale{transform.LocalScale()};
    placement.Offset += placement.Scale * pivot * (1.0f - scale);
    placement.Scale *= scale;
    return placement;
}

const RectTransform* RectTransform::_parentRect() const
{
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (const RectTransform* rect = t->Owner().GetComponent<RectTransform>())
            return rect;
    return nullptr;
}

} // namespace engine
