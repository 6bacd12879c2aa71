/*
 * Draws a tree of UI objects into the letterboxed part of the window and routes touches to the
 * pointer handlers in it. Drawing and hit-testing walk the tree from the root, handing a Placement
 * down so that a child is laid out in its parent. Both depend on m_viewport, which Render and
 * DispatchPointer refresh before they convert a position. m_pointers carries the fingers caught by
 * the UI from one dispatch to the next.
 */
#include "engine/ui/UiCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiPointerHandler.h"

#include <algorithm>
#include <cassert>

namespace engine
{

namespace
{

// The first enabled pointer handler on the object, if it is active.
UiPointerHandler* _ownHandler(const GameObject& object)
{
    if (!object.ActiveInHierarchy())
        return nullptr;
    for (const auto& component : object.Components())
        if (auto* handler = dynamic_cast<UiPointerHandler*>(component.get()); handler && handler->Enabled())
            return handler;
    return nullptr;
}

} // namespace

UiCanvas::UiCanvas(Scene& scene) : m_root(&scene.CreateObject("Canvas"))
{
    m_root->AddComponent<RectTransform>().Stretch();
}

void UiCanvas::SetScreenSize(glm::ivec2 size)
{
    m_viewport = GraphicsDevice::LetterboxRect(size);
}

float UiCanvas::PixelsPerUnit() const
{
    return static_cast<float>(m_viewport.h) / RectTransform::REFERENCE_HEIGHT;
}

SDL_FRect UiCanvas::ToScreen(const UiRect& rect) const
{
    const float scale = PixelsPerUnit();
    const glm::vec2 size = rect.Size() * scale;
    // The y axis flips, so the rectangle's top (Max.y) sets the screen y. With a viewport 960
    // pixels high at (100, 0), the scale is 0.5 and (0, 1820)..(100, 1920) becomes x 100, y 0, 50
    // by 50.
    return {static_cast<float>(m_viewport.x) + rect.Min.x * scale,
            static_cast<float>(m_viewport.y) + (RectTransform::REFERENCE_HEIGHT - rect.Max.y) * scale, size.x,
            size.y};
}

glm::vec2 UiCanvas::ToReference(glm::vec2 screenPosition) const
{
    const float scale = PixelsPerUnit();
    if (scale <= 0.0f)
        return glm::vec2(-1.0f); // no screen yet: a point off the canvas
    // The inverse of ToScreen: with a scale of 0.5 and the viewport at (100, 0), pixel (370, 480)
    // gives (270 / 0.5, 1920 - 480 / 0.5) = (540, 960).
    return {(screenPosition.x - static_cast<float>(m_viewport.x)) / scale,
            RectTransform::REFERENCE_HEIGHT - (screenPosition.y - static_cast<float>(m_viewport.y)) / scale};
}

void UiCanvas::Render(GraphicsDevice& device)
{
    if (!device.Renderer())
        return;
    SetScreenSize(device.OutputSize());
    // Elements sliding in from off-screen stay out of the letterbox bars.
    SDL_RenderSetClipRect(device.Renderer(), &m_viewport);
    _render(m_root->GetTransform(), Placement{}, device, 1.0f, glm::vec4(1.0f));
    SDL_RenderSetClipRect(device.Renderer(), nullptr);
}

void UiCanvas::DispatchPointer(const Input& input)
{
    SetScreenSize(input.ScreenSize());
    // A record is dropped here only once its finger is missing from the touch list, so a finger
    // lifted this frame still counts as on the UI until a later dispatch.
    std::erase_if(m_pointers, [&](const Pointer& pointer) {
        for (int i = 0; i < input.TouchCount(); ++i)
            if (input.GetTouch(i).FingerId == pointer.FingerId)
                return false;
        return true;
    });

    for (int i = 0; i < input.TouchCount(); ++i)
    {
        const Touch& touch = input.GetTouch(i);
        if (touch.FingerId == Input::KEY_HOLD_FINGER_ID)
            continue; // the steering keys' finger steers the ship; it presses nothing
        const glm::vec2 position = ToReference(touch.Position);
        if (touch.Phase == TouchPhase::BEGAN)
        {
            // A finger id may come round again; the old record must go, as _pointer returns the
            // first match.
            std::erase_if(m_pointers,
                          [&](const Pointer& pointer) { return pointer.FingerId == touch.FingerId; });
            const GameObject* hit = _hitTest(m_root->GetTransform(), Placement{}, position);
            if (!hit)
                continue;
            UiPointerHandler* handler = _handlerAt(*hit);
            const bool takes =
                handler && handler->AcceptsPointer() && UiGroup::AllowsInteraction(handler->Object());
            // Id 0 marks a finger that the UI caught but no handler took: IsTouchOnUi reports it,
            // and its later phases are ignored. An id is kept rather than a pointer because the
            // object may be gone by the next frame.
            m_pointers.push_back({touch.FingerId, takes ? handler->Object().InstanceId() : 0});
            if (takes)
                handler->OnPointerDown(position);
            continue;
        }
        if (touch.Phase == TouchPhase::STATIONARY)
            continue;
        Pointer* pointer = _pointer(touch.FingerId);
        if (!pointer || pointer->HandlerObjectId == 0)
            continue;
        // The handler's object may have been destroyed or hidden since: then the finger is dropped.
        UiPointerHandler* handler = _findHandler(m_root->GetTransform(), pointer->HandlerObjectId);
        // Cleared before the callback, so the record is not touched after handler code has run.
        // The record itself stays, and the finger still counts as on the UI.
        if (touch.Phase != TouchPhase::MOVED || !handler)
            pointer->HandlerObjectId = 0;
        if (!handler)
            continue;
        if (touch.Phase == TouchPhase::MOVED)
            handler->OnDrag(position);
        else if (touch.Phase == TouchPhase::ENDED)
            handler->OnPointerUp(position);
        else
            handler->OnPointerCancel(position);
    }
}

bool UiCanvas::IsPointerOverUi(glm::vec2 screenPosition) const
{
    // Tests the tree as it is now, with the letterbox last set, whereas IsTouchOnUi goes by where
    // the finger went down.
    return _hitTest(m_root->GetTransform(), Placement{}, ToReference(screenPosition)) != nullptr;
}

bool UiCanvas::IsTouchOnUi(int fingerId) const
{
    return std::any_of(m_pointers.begin(), m_pointers.end(),
                       [&](const Pointer& pointer) { return pointer.FingerId == fingerId; });
}

void UiCanvas::_render(Transform& node, const Placement& parent, GraphicsDevice& device, float alpha,
                       glm::vec4 tint)
{
    GameObject& object = node.Owner();
    if (!object.ActiveInHierarchy())
        return;
    const RectTransform* rect = nullptr;
    bool drawsSomething = false;
    // The whole list is read before drawing, so an Opacity or button listed after an image still
    // affects it. alpha and tint are copies: they multiply down the branch (0.5 under 0.5 gives
    // 0.25) and leave siblings alone.
    for (const auto& component : object.Components())
    {
        Component* c = component.get();
        if (auto* opacity = dynamic_cast<const Opacity*>(c))
            alpha *= opacity->Value;
        else if (auto* transform = dynamic_cast<const RectTransform*>(c))
            rect = transform;
        else if (auto* button = dynamic_cast<const UiButton*>(c); button && button->Enabled())
            tint *= button->CurrentTint();
        else if (dynamic_cast<const UiGraphic*>(c))
            drawsSomething = true;
    }
    if (alpha <= 0.0f)
        return; // nothing below can show
    assert((rect || !drawsSomething) && "a UI image or text needs a RectTransform on its object");
    // An object without a rectangle hands its parent's placement on, so it has no effect on where
    // its children lie.
    if (!rect)
    {
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            _render(*node.Child(i), parent, device, alpha, tint);
        return;
    }

    const Placement placement = rect->_placeIn(parent);
    if (drawsSomething)
    {
        UiDrawContext context{
            device, m_fonts, ToScreen(placement.CanvasRect()), PixelsPerUnit(), placement.Scale, alpha, tint};
        context.Angle = -object.GetTransform().AngleZ(); // anticlockwise in the game, clockwise on screen
        // Pixels from the rectangle's top-left corner, y down: pivot (0.5, 0.25) of a 200 by 100
        // rectangle is (100, 75).
        context.Pivot = {rect->Pivot.x * context.Rect.w, (1.0f - rect->Pivot.y) * context.Rect.h};
        for (const auto& component : object.Components())
            if (auto* graphic = dynamic_cast<UiGraphic*>(component.get()); graphic && graphic->Enabled())
                graphic->Draw(context);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        _render(*node.Child(i), placement, device, alpha, tint);
}

const GameObject* UiCanvas::_hitTest(const Transform& node, const Placement& parent, glm::vec2 position) const
{
    const GameObject& object = node.Owner();
    if (!object.ActiveInHierarchy())
        return nullptr;
    const RectTransform* rect = nullptr;
    bool catches = false; // a handler, or an image that stops the pointer
    // A group that lets pointers through returns from inside this loop, before the children are
    // tried, so its whole branch is skipped.
    for (const auto& component : object.Components())
    {
        const Component* c = component.get();
        if (auto* transform = dynamic_cast<const RectTransform*>(c))
            rect = transform;
        else if (!c->Enabled())
            continue;
        else if (auto* group = dynamic_cast<const UiGroup*>(c); group && !group->BlocksRaycasts)
            return nullptr;
        else if (auto* graphic = dynamic_cast<const UiGraphic*>(c))
            catches = catches || graphic->RaycastTarget;
        else if (dynamic_cast<const UiPointerHandler*>(c))
            catches = true;
    }
    const Placement placement = rect ? rect->_placeIn(parent) : parent;
    // Children are drawn after their parent, the last sibling last: test in the reverse order.
    for (std::size_t i = node.ChildCount(); i-- > 0;)
        if (const GameObject* hit = _hitTest(*node.Child(i), placement, position))
            return hit;
    // The children were tried without regard to this rectangle, so a child sticking out of its
    // parent can still be hit.
    if (rect && catches && placement.CanvasRect().Contains(position))
        return &object;
    return nullptr;
}

UiPointerHandler* UiCanvas::_handlerAt(const GameObject& hit) const
{
    // Climbs so that a press on a label inside a button reaches the button. The nearest enabled
    // handler wins even when it accepts no pointer: DispatchPointer then records id 0 instead of
    // trying one further up.
    for (const Transform* t = &hit.GetTransform(); t; t = t->Parent())
    {
        if (UiPointerHandler* handler = _ownHandler(t->Owner()))
            return handler;
        if (&t->Owner() == m_root)
            break;
    }
    return nullptr;
}

UiPointerHandler* UiCanvas::_findHandler(const Transform& node, int objectId) const
{
    const GameObject& object = node.Owner();
    if (!object.ActiveInHierarchy())
        return nullptr;
    // Gives null when the object has no enabled handler left, and DispatchPointer then drops the
    // finger as it does for a hidden object.
    if (object.InstanceId() == objectId)
        return _ownHandler(object);
    for (Transform* child : node.Children())
        if (UiPointerHandler* handler = _findHandler(*child, objectId))
            return handler;
    return nullptr;
}

// The result points into m_pointers, so use it only until a record is added or removed. It is null
// for a finger that went down off the UI.
UiCanvas::Pointer* UiCanvas::_pointer(int fingerId)
{
    for (Pointer& pointer : m_pointers)
        if (pointer.FingerId == fingerId)
            return &pointer;
    return nullptr;
}

} // namespace engine
