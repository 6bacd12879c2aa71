// The lose screen: offers for a few seconds one way to continue the lost level, or to
// give it up, and reports the outcome at the end of its exit: SignalOnTryAgain when the
// ship is revived, SignalOnContinue for any other outcome (SignalIsHidden only when nobody
// listens to the signal due). The continue offers that choose the outcome come later;
// today the screen's exit gives up unless an outcome was chosen.
#pragma once

#include "game/screens/DefaultDisplayer.h"
#include "game/screens/NextStepType.h"

namespace game
{

class LoseUIController : public DefaultDisplayer
{
public:
    // At the end of the exit: the ship is revived and the level resumes.
    engine::Signal<LoseUIController> SignalOnTryAgain;
    // At the end of the exit: the player leaves to the home screen.
    engine::Signal<LoseUIController> SignalOnContinue;

    // Shows the screen; called once the game controller listens to its signals.
    void Init();
    // Records the outcome and starts the exit. The first outcome chosen wins: during the
    // exit a second choice is ignored.
    void EndWith(NextStepType step);
    // The end of the exit animation: reports the outcome (see above).
    void IsHidden() override;

private:
    NextStepType m_nextStepType = NextStepType::NONE;
};

} // namespace game
