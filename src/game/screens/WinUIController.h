// The win screen: congratulates the player and pays the prize. Today it only shows itself
// and, at the end of its exit, reports the normal prize taken (SignalOnContinue); the
// prize, the rewarded video and its own exit animation come later.
#pragma once

#include "game/screens/DefaultDisplayer.h"

namespace game
{

class WinUIController : public DefaultDisplayer
{
public:
    // Part of the screen's interface; the screen never raises it.
    engine::Signal<WinUIController> SignalOnTripleGains;
    // At the end of the exit when the normal prize was taken.
    engine::Signal<WinUIController> SignalOnContinue;

    // Shows the screen; called once the game controller listens to its signals.
    void Init();
    // The end of the exit animation: raises SignalOnContinue, or SignalIsHidden when
    // nobody listens to it.
    void IsHidden() override;
};

} // namespace game
