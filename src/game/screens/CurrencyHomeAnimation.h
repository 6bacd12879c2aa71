// The gain animation of one currency on the home screen: over the screen's own counter
// box it shows the value before the gain and "+" the gain, counts up to the new value
// with the coin sound, then hands the counter back. Its state "Show" calls, in order,
// OnHideOriginalContainer, PlaySoundIncrease and OnIncreaseMoney, OnShowOriginalContainer,
// and last OnHidden.
#pragma once

#include "game/session/SessionComponent.h"

#include "engine/core/Signal.h"

namespace engine
{
class Animator;
class RectTransform;
class UiText;
} // namespace engine

namespace game
{

class CurrencyHomeAnimation : public SessionComponent
{
public:
    // The animation has ended (its object may be destroyed in the handler).
    engine::Signal<CurrencyHomeAnimation> SignalOnFinished;
    // Asks the home screen to hide (false) or show (true) its own counter box.
    engine::Signal<CurrencyHomeAnimation, bool> SignalOnManageContainer;

    engine::UiText* TxtMoneyToAdd = nullptr; // "+" and the gain
    engine::UiText* TxtMoney = nullptr;      // the counter inside the animation
    engine::Animator* Animator = nullptr;    // plays "Show"
    engine::RectTransform* Rect = nullptr;

    // Shows currentMoney and "+" moneyToAdd, and plays "Show" from its start.
    void Init(float currentMoney, float moneyToAdd);

    // Called by the events of "Show".
    void OnHideOriginalContainer();
    void PlaySoundIncrease();
    void OnIncreaseMoney();
    void OnShowOriginalContainer();
    void OnHidden();

    void Awake() override;

private:
    float m_currentMoney = 0.0f;
    float m_moneyToAdd = 0.0f;
};

} // namespace game
