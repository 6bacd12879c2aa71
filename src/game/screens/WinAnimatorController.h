// Plays the win screen's reward panel in ("Play") and out ("Hide"); an event at the end
// of "Hide" calls OnHidden, which raises SignalOnHidden.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine
{
class Animator;
}

namespace game
{

class WinAnimatorController : public engine::Component
{
public:
    // The reward panel's exit has ended.
    engine::Signal<WinAnimatorController> SignalOnHidden;

    engine::Animator* Animator = nullptr; // states "Play" and "Hide"

    void Play();
    void Hide();
    void OnHidden();

    void Awake() override;
};

} // namespace game
