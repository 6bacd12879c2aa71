#include "game/screens/TimedButtonContainer.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"

namespace game
{

void TimedButtonContainer::Awake()
{
    Object().SetOperation("OnShowTryAgain", [this] { OnShowTryAgain(); });
    Object().SetOperation("OnStop", [this] { OnStop(); });
    if (Btn)
        m_click = Btn->SignalClick.Connect(this, &TimedButtonContainer::_onClick);
}

void TimedButtonContainer::OnEnable()
{
    // One countdown per offer: a lose screen back from its level watched again finds the
    // countdown where it stood.
    if (Animator && !m_counting)
    {
        m_counting = true;
        Animator->Play(COUNTDOWN);
    }
}

void TimedButtonContainer::_onClick()
{
    SignalIsClicked.Raise();
}

void TimedButtonContainer::OnShowTryAgain()
{
    SignalShowTryAgain.Raise();
}

void TimedButtonContainer::OnStop()
{
    m_counting = false;
    SignalIsStop.Raise();
    Object().SetActive(false);
}

} // namespace game
