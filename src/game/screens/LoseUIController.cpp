/*
 * Offers a lost player one way to revive, paid with lives or with a rewarded video, and a button
 * to give up. Init picks the offer and _offer starts its timed button; a click, a video result or
 * the try-again button then hides the screen. The outcome is kept in m_nextStepType and acted on
 * only in IsHidden, when the exit has ended, so it must be set before Hide. While
 * m_isWaitingForVideo is set, clicks are ignored until the video's answer comes.
 */
#include "game/screens/LoseUIController.h"

#include "game/audio/SoundManager.h"
#include "game/core/GameState.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerStore.h"
#include "game/profile/RepairCostHelper.h"
#include "game/screens/TimedButtonContainer.h"
#include "game/services/AdsConstants.h"
#include "game/services/AdsManager.h"
#include "game/services/GameServices.h"
#include "game/session/GameSession.h"
#include "game/text/LocaliseConstants.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

#include <string>

namespace game
{
namespace
{

// Joined in front of the price, so a price of 3 reads as the icon followed by 3.
constexpr const char* M_REPAIR_ICON = "<sprite index=0>";

} // namespace

// Lives come before the video: at a price of 2, a player with 2 lives is offered the purchase, and
// one with 1 life the video, if the level allows it and Ads is set. The price follows from the
// level's NumTries.
void LoseUIController::Init()
{
    GameSession& session = GameSession::Of(*this);
    const LevelState& level = session.Level();
    const int price = RepairCostHelper::GetPrice(level.NumTries);
    if (OffersContinue && session.Single<Player>().Life >= price)
        _offer(TimedBtnCurrency, NextStepType::BUY_WITH_CURRENCY);
    else if (OffersContinue && VideoMayRevive(level) && Ads)
        _offer(TimedBtnAds, NextStepType::WATCH_ADS);

    // m_timedBtnStep is set by _offer only when the button exists, so these texts are written only
    // for an offer really on screen.
    if (m_timedBtnStep == NextStepType::WATCH_ADS && TxtTimedBtnAds)
        TxtTimedBtnAds->Text = GameServices::Localise(Session(), LocaliseConstants::CONTINUE);
    if (m_timedBtnStep == NextStepType::BUY_WITH_CURRENCY)
    {
        if (TxtTimedBtnCurrency)
            TxtTimedBtnCurrency->Text = M_REPAIR_ICON + std::to_string(price);
        if (TxtRepairCostContinue)
            TxtRepairCostContinue->Text =
                GameServices::Localise(Session(), LocaliseConstants::CONTINUE_QUESTION_MARK);
    }
    if (TxtTryAgain)
        TxtTryAgain->Text = GameServices::Localise(Session(), LocaliseConstants::TRY_AGAIN);
    Show();
    // With nothing to count down, giving up is the only way on: offered at once.
    if (!m_currentTimedBtn)
        _onTimedBtnShowTryAgain();
}

// Makes the button the current offer. A null button changes nothing, which leaves Init to show try
// again at once.
void LoseUIController::_offer(TimedButtonContainer* button, NextStepType step)
{
    if (!button)
        return;
    m_currentTimedBtn = button;
    m_timedBtnStep = step;
    // Connected before the button is activated, because activation starts the countdown whose
    // signals are awaited.
    m_timedBtn.DisconnectAll();
    m_timedBtn.Add(button->SignalIsClicked.Connect(this, &LoseUIController::_onClickTimedBtn));
    m_timedBtn.Add(button->SignalIsStop.Connect(this, &LoseUIController::_onTimedBtnIsStop));
    m_timedBtn.Add(button->SignalShowTryAgain.Connect(this, &LoseUIController::_onTimedBtnShowTryAgain));
    button->Object().SetActive(true); // starts its countdown
}

// The first outcome wins: once the exit has begun, a later call can no longer change the step that
// IsHidden will read.
void LoseUIController::EndWith(NextStepType step)
{
    if (IsHiding())
        return;
    m_nextStepType = step;
    Hide();
}

void LoseUIController::_onClickTimedBtn()
{
    if (IsHiding() || m_isWaitingForVideo)
        return;
    switch (m_timedBtnStep)
    {
    case NextStepType::BUY_WITH_CURRENCY: {
        GameSession& session = GameSession::Of(*this);
        if (!session.Single<Player>().Repair(session.Level().NumTries, PlayerStore::OrDiscard(Database)))
        {
            EndWith(NextStepType::NONE); // not enough lives after all: nothing spent
            return;
        }
        m_paidWithLives = true;
        EndWith(NextStepType::TRY_AGAIN);
        return;
    }
    case NextStepType::WATCH_ADS:
        // The waiting state and the connection are in place before ShowAds, so a result raised
        // during that call is handled properly.
        m_isWaitingForVideo = true;
        m_nextStepType = NextStepType::WATCH_ADS;
        m_videoResult =
            Ads->SignaOnUserEarnedIncentive.Connect(this, &LoseUIController::_onUserEarnedIncentive);
        Ads->ShowAds(AdsConstants::ZONE_ID_REWARDED_VIDEO);
        return;
    default:
        EndWith(m_timedBtnStep);
        return;
    }
}

void LoseUIController::_onUserEarnedIncentive(bool success)
{
    // One result per video: another rewarded video shown through the same Ads must not end this
    // screen.
    m_videoResult.Disconnect();
    m_isWaitingForVideo = false;
    if (success)
    {
        EndWith(NextStepType::TRY_AGAIN);
        return;
    }
    // Nothing watched, nothing paid: the player still chooses, and may give up.
    m_nextStepType = NextStepType::NONE;
    _onTimedBtnShowTryAgain();
}

// Reached from Init when there is no offer, from the timed button's signal, and after a video that
// earned nothing.
void LoseUIController::_onTimedBtnShowTryAgain()
{
    if (!BtnTryAgain)
        return;
    m_tryAgain = BtnTryAgain->SignalClick.Connect(this, &LoseUIController::_onTryAgain);
    BtnTryAgain->Object().SetActive(true);
}

void LoseUIController::_onTimedBtnIsStop()
{
    // The container has deactivated itself: only the try-again button remains.
}

void LoseUIController::_onTryAgain()
{
    // Leaving now would drop the reward of a video still playing.
    if (m_isWaitingForVideo)
        return;
    // No step is chosen here: after a failed video it is NONE, so despite the button's name
    // IsHidden takes the SignalOnContinue branch.
    Hide();
}

// TRY_AGAIN, set here after lives were spent or a video was watched, raises SignalOnTryAgain;
// every other step raises SignalOnContinue. The base runs only when the signal concerned has no
// listener, so a listener takes over the end of the exit.
void LoseUIController::IsHidden()
{
    if (m_nextStepType == NextStepType::TRY_AGAIN && SignalOnTryAgain.HasListeners())
        SignalOnTryAgain.Raise();
    else if (m_nextStepType != NextStepType::TRY_AGAIN && SignalOnContinue.HasListeners())
        SignalOnContinue.Raise();
    else
        DefaultDisplayer::IsHidden();
}

void LoseUIController::PlayClick()
{
    if (SoundManager* sound = GameSession::Of(*this).Sound)
        sound->PlaySound(sound->Btn);
}

// The video's result comes from Ads, which is not owned here, and could otherwise reach a
// destroyed screen.
void LoseUIController::OnDestroy()
{
    m_timedBtn.DisconnectAll();
    m_tryAgain.Disconnect();
    m_videoResult.Disconnect();
}

} // namespace game
