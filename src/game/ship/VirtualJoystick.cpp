/*
 * Converts pointer positions into a stick direction and a knob offset. Presses and drags share one
 * calculation against the pad's rectangle, a release zeroes both results, and the direction stays
 * stored between events for polling.
 */
#include "game/ship/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace game
{

void VirtualJoystick::Awake()
{
    if (!backgroundImg)
        backgroundImg = Object().GetComponent<engine::UiImage>();
    if (!joystickImg && GetTransform().ChildCount() > 0)
        joystickImg = GetTransform().Child(0)->Owner().GetComponent<engine::UiImage>();
}

void VirtualJoystick::OnPointerDown(glm::vec2 position)
{
    OnDrag(position);
}

void VirtualJoystick::OnDrag(glm::vec2 position)
{
    const engine::RectTransform* pad =
        backgroundImg ? backgroundImg->Object().GetComponent<engine::RectTransform>() : nullptr;
    if (!pad)
        return;
    const glm::vec2 size = pad->Rect().Size();
    // Both sizes are divisors below; an empty pad keeps the last direction.
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    // The finger relative to the pad's pivot, in pad sizes; a pivot on the far edge counts
    // the other way.
    const glm::vec2 p = (position - pad->PivotPosition()) / size;
    // With pivot 0, p runs from 0 to 1 across the pad and 2p - 1 maps it to -1..1; with pivot 1, p
    // runs from -1 to 0 and 2p + 1 gives the same range.
    glm::vec2 direction(2.0f * p.x + (pad->Pivot.x == 1.0f ? 1.0f : -1.0f),
                        2.0f * p.y + (pad->Pivot.y == 1.0f ? 1.0f : -1.0f));
    if (glm::length(direction) > 1.0f)
        direction = glm::normalize(direction);
    m_inputDirection = direction;
    // A pad 300 wide pushed fully right, direction (1, 0), puts the knob at x = 100.
    _placeKnob(direction * size / M_KNOB_TRAVEL);
}

void VirtualJoystick::OnPointerUp(glm::vec2 /*position*/)
{
    m_inputDirection = glm::vec2(0.0f);
    _placeKnob(glm::vec2(0.0f));
}

void VirtualJoystick::_placeKnob(glm::vec2 anchoredPosition)
{
    if (!joystickImg)
        return;
    if (auto* knob = joystickImg->Object().GetComponent<engine::RectTransform>())
        knob->AnchoredPosition = anchoredPosition;
}

} // namespace game
