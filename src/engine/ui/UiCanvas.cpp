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

// Whether the pointer stops at this object: it has a handler or an image that catches it.
bool _catchesPointer(const GameObject& object)
{
    for (const auto& component : object.Components())
    {
        if (!component->Enabled())
            continue;
        if (dynamic_cast<const UiPointerHandler*>(component.get()))
            return true;
        if (const auto* graphic = dynamic_cast<const UiGraphic*>(component.get()); graphic && graphic->RaycastTarget)
            return true;
    }
    return false;
}

} // namespace

UiCanvas::UiCanvas(Scene& scene) : m_root(&scene.CreateObject("Canvas"))
{
    m_root->AddComponent<RectTransform>().Stretch();
}

void UiCanvas::SetScreenSize(glm::ivec2 size)
{
    m_screenSize = size;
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
    return {static_cast<float>(m_viewport.x) + rect.Min.x * scale,
            static_cast<float>(m_viewport.y) + (RectTransform::REFERENCE_HEIGHT - rect.Max.y) * scale, size.x, size.y};
}

glm::vec2 UiCanvas::ToReference(glm::vec2 screenPosition) const
{
    const float scale = PixelsPerUnit();
    if (scale <= 0.0f)
        return glm::vec2(-1.0f); // no screen yet: a point off the canvas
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
    _render(m_root->GetTransform(), device, 1.0f, glm::vec4(1.0f));
    SDL_RenderSetClipRect(device.Renderer(), nullptr);
}

void UiCanvas::DispatchPointer(const Input& input)
{
    SetScreenSize(input.ScreenSize());
    std::erase_if(m_pointers, [&](const Pointer& pointer) {
        for (int i = 0; i < input.TouchCount(); ++i)
            if (input.GetTouch(i).FingerId == pointer.FingerId)
                return false;
        return true;
    });

    for (int i = 0; i < input.TouchCount(); ++i)
    {
        const Touch& touch = input.GetTouch(i);
        const glm::vec2 position = ToReference(touch.Position);
        if (touch.Phase == TouchPhase::BEGAN)
        {
            std::erase_if(m_pointers, [&](const Pointer& pointer) { return pointer.FingerId == touch.FingerId; });
            const GameObject* hit = _hitTest(m_root->GetTransform(), position);
            if (!hit)
                continue;
            UiPointerHandler* handler = _handlerAt(*hit);
            const bool takes = handler && handler->AcceptsPointer() && UiGroup::AllowsInteraction(handler->Object());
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
    return _hitTest(m_root->GetTransform(), ToReference(screenPosition)) != nullptr;
}

bool UiCanvas::IsTouchOnUi(int fingerId) const
{
    return std::any_of(m_pointers.begin(), m_pointers.end(),
                       [&](const Pointer& pointer) { return pointer.FingerId == fingerId; });
}

void UiCanvas::_render(Transform& node, GraphicsDevice& device, float alpha, glm::vec4 tint)
{
    GameObject& object = node.Owner();
    if (!object.ActiveInHierarchy())
        return;
    if (const Opacity* opacity = object.GetComponent<Opacity>())
        alpha *= opacity->Value;
    if (alpha <= 0.0f)
        return; // nothing below can show
    if (const UiButton* button = object.GetComponent<UiButton>(); button && button->Enabled())
        tint *= button->CurrentTint();

    if (const RectTransform* rect = object.GetComponent<RectTransform>())
    {
        UiDrawContext context{device, m_fonts, ToScreen(rect->Rect()), PixelsPerUnit(), alpha, tint};
        context.Angle = -object.GetTransform().AngleZ(); // anticlockwise in the game, clockwise on screen
        context.Pivot = {rect->Pivot.x * context.Rect.w, (1.0f - rect->Pivot.y) * context.Rect.h};
        for (const auto& component : object.Components())
            if (auto* graphic = dynamic_cast<UiGraphic*>(component.get()); graphic && graphic->Enabled())
                graphic->Draw(context);
    }
    else
        assert(!object.GetComponent<UiGraphic>() && "a UI image or text needs a RectTransform on its object");

    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        _render(*node.Child(i), device, alpha, tint);
}

const GameObject* UiCanvas::_hitTest(const Transform& node, glm::vec2 position) const
{
    const GameObject& object = node.Owner();
    if (!object.ActiveInHierarchy())
        return nullptr;
    if (const UiGroup* group = object.GetComponent<UiGroup>(); group && group->Enabled() && !group->BlocksRaycasts)
        return nullptr;
    // Children are drawn after their parent, the last sibling last: test in the reverse order.
    for (std::size_t i = node.ChildCount(); i-- > 0;)
        if (const GameObject* hit = _hitTest(*node.Child(i), position))
            return hit;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect && _catchesPointer(object) && rect->Rect().Contains(position))
        return &object;
    return nullptr;
}

UiPointerHandler* UiCanvas::_handlerAt(const GameObject& hit) const
{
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
    if (object.InstanceId() == objectId)
        return _ownHandler(object);
    for (Transform* child : node.Children())
        if (UiPointerHandler* handler = _findHandler(*child, objectId))
            return handler;
    return nullptr;
}

UiCanvas::Pointer* UiCanvas::_pointer(int fingerId)
{
    for (Pointer& pointer : m_pointers)
        if (pointer.FingerId == fingerId)
            return &pointer;
    return nullptr;
}

} // namespace engine
