/*
 * Runs a panel's entry and exit: Show places and activates it, Hide starts the exit, and the
 * animation's "IsHidden" event ends it.
 */
#include "game/screens/DefaultDisplayer.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game
{

void DefaultDisplayer::Awake()
{
    // Virtual, so a screen's own IsHidden answers the exit animation's event.
    Object().SetOperation("IsHidden", [this] { IsHidden(); });
}

void DefaultDisplayer::Show()
{
    if (Rect)
    {
        Rect->AnchorMax = AnchorMax;
        Rect->AnchorMin = AnchorMin;
        Rect->AnchoredPosition = AnchorPosition;
    }
    Object().SetActive(true);
    if (Animator)
        Animator->Play("Play");
    m_isOpen = true;
}

void DefaultDisplayer::Hide()
{
    if (m_isHidden)
        return;
    if (Animator)
        Animator->Play("Hide");
    m_isHidden = true;
    m_isOpen = false;
}

void DefaultDisplayer::IsHidden()
{
    // The mark is cleared before the signal, so handlers see the exit as over; a handler may
    // destroy the panel, so nothing follows the raise.
    m_isHidden = false;
    SignalIsHidden.Raise();
}

} // namespace game
