#include "game/screens/WinAnimatorController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace game
{

void WinAnimatorController::Awake()
{
    Object().SetOperation("OnHidden", [this] { OnHidden(); });
}

void WinAnimatorController::Play()
{
    if (Animator)
        Animator->Play("Play");
}

void WinAnimatorController::Hide()
{
    if (Animator)
        Animator->Play("Hide");
    else
        OnHidden(); // nothing to play: the exit has ended at once
}

void WinAnimatorController::OnHidden()
{
    SignalOnHidden.Raise();
}

} // namespace game
