// A continue button of the lose screen with its countdown. The countdown is the state
// "Countdown" of its animator, played when the container's object is activated (not again
// when it is activated in the middle of its countdown);
// its events call OnShowTryAgain part-way through and OnStop at the end, where the
// container deactivates itself and the offer is gone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine
{
class Animator;
class UiButton;
} // namespace engine

namespace game
{

class TimedButtonContainer : public engine::Component
{
public:
    // The button was pressed.
    engine::Signal<TimedButtonContainer> SignalIsClicked;
    // The countdown has ended (the container is deactivated right after).
    engine::Signal<TimedButtonContainer> SignalIsStop;
    // The countdown has reached the point where the try-again button is shown.
    engine::Signal<TimedButtonContainer> SignalShowTryAgain;

    engine::UiButton* Btn = nullptr;      // may be absent
    engine::Animator* Animator = nullptr; // plays "Countdown"; may be absent
    static constexpr const char* COUNTDOWN = "Countdown";

    // Called by the countdown's events.
    void OnShowTryAgain();
    void OnStop();

    void Awake() override;
    void OnEnable() override;

private:
    void _onClick();

    engine::Connection m_click;
    bool m_counting = false; // from the countdown's start until its end
};

} // namespace game
