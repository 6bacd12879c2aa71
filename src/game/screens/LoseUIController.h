// The lose screen: offers for a few seconds one way to continue the lost level, or to
// give it up. Today it only shows itself and, at the end of its exit, reports the give-up
// (SignalOnContinue); the continue offers that lead to SignalOnTryAgain come later.
#pragma once

#include "game/screens/DefaultDisplayer.h"

namespace game
{

class LoseUIController : public DefaultDisplayer
{
public:
    // At the end of the exit: the ship is revived and the level resumes.
    engine::Signal<> SignalOnTryAgain;
    // At the end of the exit: the player leaves to the home screen.
    engine::Signal<> SignalOnContinue;

    // Shows the screen; called once the game controller listens to its signals.
    void Init();
    // The end of the exit animation: raises SignalOnContinue, or SignalIsHidden when
    // nobody listens to it.
    void IsHidden() override;
};

} // namespace game
