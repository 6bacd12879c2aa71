/*
 * Keeps two flags, finger held and finger inside, from the pointer calls, and derives both the
 * click and the tint from them.
 */
#include "engine/ui/UiButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"

namespace engine
{

void UiButton::OnPointerDown(glm::vec2 position)
{
    m_held = true;
    m_inside = _contains(position);
}

void UiButton::OnDrag(glm::vec2 position) { m_inside = _contains(position); }

void UiButton::OnPointerUp(glm::vec2 position)
{
    // Interactability is checked again here because it may have changed since the press.
    const bool click = m_held && _contains(position) && Interactable && UiGroup::AllowsInteraction(Object());
    m_held = false;
    m_inside = false;
    // Raised after the flags are reset, so listeners already see the button as released.
    if (click)
        SignalClick.Raise();
}

void UiButton::OnPointerCancel(glm::vec2 /*position*/)
{
    m_held = false;
    m_inside = false;
}

void UiButton::OnDisable()
{
    m_held = false;
    m_inside = false;
}

glm::vec4 UiButton::CurrentTint() const
{
    if (!Interactable)
        return DisabledTint;
    return IsPressed() ? PressedTint : glm::vec4(1.0f);
}

bool UiButton::_contains(glm::vec2 position) const
{
    // Without a RectTransform the button contains no point and cannot be clicked.
    const RectTransform* rect = Object().GetComponent<RectTransform>();
    return rect && rect->Rect().Contains(position);
}

} // namespace engine
