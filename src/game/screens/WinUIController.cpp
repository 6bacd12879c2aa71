/*
 * Shows the win prize, counts its gold up and collects it at most once, by the continue button or
 * by a rewarded video. Init fills the texts, connects the buttons and plays the reward panel in;
 * InitDaily runs Init and then replaces the prize parts. Both button paths meet in _collect, which
 * shuts the buttons, pays unless the win is a daily one, and starts the exit. The panel's exit
 * comes back to IsHidden, which chooses how the screen ends. Update only animates the number shown
 * and has no part in the payment.
 */
#include "game/screens/WinUIController.h"

#include "game/audio/SoundManager.h"
#include "game/profile/GameConstants.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerStore.h"
#include "game/screens/DailyTexts.h"
#include "game/screens/WinAnimatorController.h"
#include "game/services/AdsConstants.h"
#include "game/services/AdsManager.h"
#include "game/services/GameServices.h"
#include "game/session/GameSession.h"
#include "game/text/LocaliseConstants.h"
#include "game/text/StringFormatUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace game
{
namespace
{

constexpr const char* M_GOLD_ICON = "<sprite index=2>";

// Replaces each occurrence of tag in place. The search resumes behind the inserted value, so a
// value that itself contains the tag is not expanded again. The tag must not be empty, since an
// empty one matches at every position and the loop would not end.
void _replaceAll(std::string& text, std::string_view tag, const std::string& value)
{
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size()))
        text.replace(at, tag.size(), value);
}

} // namespace

void WinUIController::Init()
{
    // Only the labels the screen has are looked up.
    if (TxtCongrats)
        TxtCongrats->Text = GameServices::Localise(Session(), LocaliseConstants::CONGRATS);
    m_countUpTime = 0.0f;
    _showPrize(0);
    if (TxtTripleItNow)
        TxtTripleItNow->Text = GameServices::Localise(Session(), LocaliseConstants::WATCH_AD);
    if (TxtTripleGains)
        TxtTripleGains->Text =
            StringFormatUtil::FormatLong(Session(), GameConstants::WIN_COINS_FROM_REWARDED_VIDEO, 0) + " " +
            M_GOLD_ICON;
    if (TxtTripleGainsInfo)
        TxtTripleGainsInfo->Text = "X3";
    if (TxtSimpleGains)
        TxtSimpleGains->Text =
            StringFormatUtil::FormatLong(Session(), GameConstants::NORMAL_GOLD_WIN, 0) + " " + M_GOLD_ICON;

    // Connections from an earlier Init are dropped first, otherwise one click would call its
    // handler twice.
    m_buttons.DisconnectAll();
    if (BtnTriple)
        m_buttons.Add(BtnTriple->SignalClick.Connect(this, &WinUIController::_onTripleGains));
    if (BtnContinue)
        m_buttons.Add(BtnContinue->SignalClick.Connect(this, &WinUIController::_onContinue));
    Show();
    if (WinAnimatorController)
    {
        // The connection has to stand before _collect calls Hide, because a panel without an
        // animator raises SignalOnHidden inside that very call.
        m_panelHidden = WinAnimatorController->SignalOnHidden.Connect(this, &WinUIController::IsHidden);
        WinAnimatorController->Play();
    }
}

void WinUIController::InitDaily(bool ranked, double seconds, double best)
{
    m_isDaily = true;
    Init();
    // Init has just started the count-up; stopping it keeps Update from writing the prize sentence
    // over the daily result.
    m_countUpTime = -1.0f;
    GameSession& session = Session();
    if (TxtPrizeWon)
        TxtPrizeWon->Text = DailyTexts::WithTime(session,
                                                 ranked ? LocaliseConstants::DAILY_RANKED_RESULT
                                                        : LocaliseConstants::DAILY_PRACTICE_RESULT,
                                                 seconds);
    if (TxtTripleItNow)
        TxtTripleItNow->Text = DailyTexts::WithTime(session, LocaliseConstants::DAILY_BEST, best);
    if (BtnTriple)
        BtnTriple->Object().SetActive(false);
    if (TxtSimpleGains)
        TxtSimpleGains->Text = GameServices::Localise(session, LocaliseConstants::CONTINUE);
}

void WinUIController::Update()
{
    if (m_countUpTime < 0.0f)
        return;
    m_countUpTime += engine::Time::DeltaTime();
    const float done = std::min(1.0f, m_countUpTime / M_GOLD_COUNT_UP_S);
    // After 0.4 s of the 0.8 s done is 0.5 and half the prize is shown, rounded to a whole number.
    // The clamp on done makes the last value exactly NORMAL_GOLD_WIN.
    const int gold = static_cast<int>(std::lround(done * GameConstants::NORMAL_GOLD_WIN));
    // The text is rebuilt only when the number changes. Going from 19 to 20 ticks, 20 to 21 does
    // not, and a slow frame that jumps from 9 to 35 ticks once.
    if (gold != m_shownGold)
    {
        // A coin's tick for every ten gold, not every frame.
        if (gold / 10 != m_shownGold / 10)
            if (SoundManager* sound = Session().Sound)
                sound->PlaySound(sound->MoneyCollected);
        _showPrize(gold);
    }
    if (done >= 1.0f)
        m_countUpTime = -1.0f;
}

void WinUIController::_showPrize(int gold)
{
    // Stored even when there is no text to fill, because Update compares against it and ShownGold
    // reports it.
    m_shownGold = gold;
    if (!TxtPrizeWon)
        return;
    // The sentence is fetched again on each call, as the replacements below use up its tags.
    std::string prize = GameServices::Localise(Session(), LocaliseConstants::WON);
    _replaceAll(prize, LocaliseConstants::TAG_GOLD_ICON, M_GOLD_ICON);
    _replaceAll(prize, LocaliseConstants::TAG_NUM_GOLD, StringFormatUtil::FormatLong(Session(), gold, 0));
    TxtPrizeWon->Text = prize;
}

void WinUIController::_onContinue()
{
    // A press during a video is ignored too, so the normal prize cannot be taken while the video's
    // answer is still due.
    if (m_isCollected || m_isWaitingForVideo)
        return;
    m_isTripledGains = false;
    _collect(false);
}

void WinUIController::_onTripleGains()
{
    if (m_isCollected || m_isWaitingForVideo)
        return;
    if (!Ads)
        return;
    // The flag and the connection come before ShowAds, because the manager can answer inside that
    // call, for example when it has no ad controller.
    m_isWaitingForVideo = true;
    m_videoResult = Ads->SignaOnUserEarnedIncentive.Connect(this, &WinUIController::_onUserEarnedIncentive);
    Ads->ShowAds(AdsConstants::ZONE_ID_REWARDED_VIDEO);
}

void WinUIController::_onUserEarnedIncentive(bool success)
{
    // The connection serves a single answer, so a later video shown through the same manager does
    // not pay here.
    m_videoResult.Disconnect();
    m_isWaitingForVideo = false;
    if (!success)
        return; // nothing watched, nothing paid: both buttons stay on offer
    m_isTripledGains = true;
    _collect(true);
}

void WinUIController::_collect(bool tripled)
{
    // Set before the payment and its signal, so a listener that leads back to a button handler
    // finds the prize already taken.
    m_isCollected = true;
    _setButtonsInteractable(false);
    if (!m_isDaily)
    {
        Session().Single<Player>().PayWinGold(tripled, PlayerStore::OrDiscard(Database));
        SignalOnGoldPaid.Raise(tripled);
    }
    if (WinAnimatorController)
        WinAnimatorController->Hide();
    else
        Hide(); // no reward panel: the screen's own exit ends it
}

void WinUIController::_setButtonsInteractable(bool interactable)
{
    for (engine::UiButton* button : {BtnTriple, BtnContinue})
        if (button)
            button->Interactable = interactable;
}

void WinUIController::IsHidden()
{
    m_panelHidden.Disconnect();
    // After a normal or daily collection a listener of SignalOnContinue takes over and the base
    // class's ending is skipped. Without a listener, or after a watched video, the base class ends
    // the screen.
    if (!m_isTripledGains && SignalOnContinue.HasListeners())
        SignalOnContinue.Raise();
    else
        DefaultDisplayer::IsHidden();
}

void WinUIController::PlayClick()
{
    if (SoundManager* sound = Session().Sound)
        sound->PlaySound(sound->Btn);
}

void WinUIController::OnDestroy()
{
    m_buttons.DisconnectAll();
    m_panelHidden.Disconnect();
    // A video may still be running at this point, and its answer must not reach a destroyed
    // screen.
    m_videoResult.Disconnect();
}

} // namespace game
