// The lose screen: offers for a few seconds one way to continue the lost level, spending
// lives (repair kits) or watching a rewarded video, chosen from the level's revivals so
// far (the session's level state) and the lives the player has; part-way through
// the offer's countdown a try-again button appears, which gives the level up. The outcome
// is reported at the end of the exit: SignalOnTryAgain when the ship is revived,
// SignalOnContinue for any other outcome (SignalIsHidden only when nobody listens to the
// signal due). A video that fails or is skipped pays nothing and leaves the screen up,
// its try-again button shown.
#pragma once

#include "game/screens/DefaultDisplayer.h"
#include "game/screens/NextStepType.h"

namespace engine
{
class UiButton;
class UiText;
} // namespace engine

namespace game
{

class AdsManager;
class PlayerStore;
class WatchAgainButton;
class TimedButtonContainer;

class LoseUIController : public DefaultDisplayer
{
public:
    // At the end of the exit: the ship is to be revived and the level to resume (asked of
    // the game controller, which counts the revival; PaidWithLives tells how it was paid).
    engine::Signal<LoseUIController> SignalOnTryAgain;
    // At the end of the exit: the player leaves to the home screen.
    engine::Signal<LoseUIController> SignalOnContinue;

    // Set on the template; both continue buttons and the try-again button start inactive.
    engine::UiText* TxtTimedBtnAds = nullptr;         // label of the video continue
    engine::UiText* TxtTimedBtnCurrency = nullptr;    // the repair icon and the price
    engine::UiText* TxtTryAgain = nullptr;            // label of the try-again button
    engine::UiText* TxtRepairCostContinue = nullptr;  // the question beside the lives continue
    TimedButtonContainer* TimedBtnAds = nullptr;      // the video continue with its countdown
    TimedButtonContainer* TimedBtnCurrency = nullptr; // the lives continue with its countdown
    engine::UiButton* BtnTryAgain = nullptr;
    WatchAgainButton* WatchAgain = nullptr; // may be absent; offered by the screen's router
    // Set by whoever opens the screen.
    PlayerStore* Database = nullptr; // where the lives spent are written; null: in memory only
    AdsManager* Ads = nullptr;       // the rewarded videos; null: the video continue is never offered
    bool OffersContinue = true;      // false: no continue at all, only the way home

    // Chooses the continue, fills the texts and shows the screen; called once the game
    // controller listens to its signals.
    void Init();
    // Records the outcome and starts the exit. The first outcome chosen wins: during the
    // exit a second choice is ignored.
    void EndWith(NextStepType step);
    // The end of the exit animation: reports the outcome (see above).
    void IsHidden() override;
    // Plays the button click.
    void PlayClick();

    // The kind of continue offered (NONE when only the try-again path remains).
    NextStepType OfferedStep() const { return m_timedBtnStep; }
    // A rewarded video asked for by the continue has not answered yet.
    bool IsWaitingForVideo() const { return m_isWaitingForVideo; }
    // The revival asked for was paid with lives (not with a video).
    bool PaidWithLives() const { return m_paidWithLives; }

    void OnDestroy() override;

private:
    void _offer(TimedButtonContainer* button, NextStepType step);
    void _onClickTimedBtn();
    void _onTimedBtnShowTryAgain();
    void _onTimedBtnIsStop();
    void _onTryAgain();
    void _onUserEarnedIncentive(bool success);

    TimedButtonContainer* m_currentTimedBtn = nullptr;
    NextStepType m_nextStepType = NextStepType::NONE;
    NextStepType m_timedBtnStep = NextStepType::NONE;
    bool m_isWaitingForVideo = false;
    bool m_paidWithLives = false;
    engine::Connections m_timedBtn;   // the offered continue's signals
    engine::Connection m_tryAgain;    // the try-again button's click
    engine::Connection m_videoResult; // the rewarded video's answer
};

} // namespace game
