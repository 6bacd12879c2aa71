// The win screen: congratulates the player and pays the prize, NORMAL_GOLD_WIN with the
// continue button or WIN_COINS_FROM_REWARDED_VIDEO instead through a rewarded video.
// Either pays once: the first collection shuts both buttons, and the reward panel's exit
// (WinAnimatorController) then ends the screen: SignalOnContinue after the normal prize
// (SignalIsHidden when nobody listens to it), SignalIsHidden after the video. A video
// that fails or is skipped pays nothing and leaves both buttons to press again.
#pragma once

#include "game/screens/DefaultDisplayer.h"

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
class WinAnimatorController;

class WinUIController : public DefaultDisplayer
{
public:
    // Part of the screen's interface; the screen never raises it.
    engine::Signal<WinUIController> SignalOnTripleGains;
    // At the end of the exit when the normal prize was taken.
    engine::Signal<WinUIController> SignalOnContinue;
    // The prize is paid: (tripled by a watched video).
    engine::Signal<WinUIController, bool> SignalOnGoldPaid;

    // Set on the template.
    engine::UiText* TxtCongrats = nullptr;        // the congratulation on the ribbon
    engine::UiText* TxtPrizeWon = nullptr;        // the prize sentence
    engine::UiText* TxtTripleItNow = nullptr;     // label of the triple button
    engine::UiText* TxtTripleGains = nullptr;     // the tripled amount with the gold icon
    engine::UiText* TxtTripleGainsInfo = nullptr; // the multiplier mark
    engine::UiText* TxtSimpleGains = nullptr;     // the normal amount with the gold icon
    engine::UiButton* BtnTriple = nullptr;
    engine::UiButton* BtnContinue = nullptr;
    game::WinAnimatorController* WinAnimatorController = nullptr; // the reward panel's entry and exit
    WatchAgainButton* WatchAgain = nullptr; // may be absent; offered by the screen's router
    // Set by whoever opens the screen.
    PlayerStore* Database = nullptr; // where the gold is written; null: in memory only
    AdsManager* Ads = nullptr;       // the rewarded videos; null: the triple button pays nothing

    // Fills the texts, binds the buttons, shows the screen and plays the reward panel in;
    // called once the game controller listens to its signals.
    void Init();
    // The daily field's win: the run's time (ranked: it is the day's ranked run) and the
    // day's best in place of the prize; no video, and the continue button pays nothing.
    void InitDaily(bool ranked, double seconds, double best);
    // The end of the reward panel's exit (see above).
    void IsHidden() override;
    // Plays the button click.
    void PlayClick();

    // The prize sentence counts its gold up from 0 over this long once the screen opens.
    static constexpr float M_GOLD_COUNT_UP_S = 0.8f;
    // The gold the prize sentence shows now: counting up to NORMAL_GOLD_WIN.
    int ShownGold() const { return m_shownGold; }

    // The prize has been paid (or the video chosen and answered): both buttons are shut.
    bool IsCollected() const { return m_isCollected; }
    bool IsWaitingForVideo() const { return m_isWaitingForVideo; }

    void Update() override;
    void OnDestroy() override;

private:
    void _showPrize(int gold);

    void _onContinue();
    void _onTripleGains();
    void _onUserEarnedIncentive(bool success);
    void _collect(bool tripled);
    void _setButtonsInteractable(bool interactable);

    bool m_isDaily = false;        // a daily field's win: no prize
    bool m_isTripledGains = false; // the triple button's video has returned a result
    bool m_isCollected = false;
    bool m_isWaitingForVideo = false;
    float m_countUpTime = -1.0f; // seconds into the prize's count-up; negative when not counting
    int m_shownGold = 0;
    engine::Connections m_buttons;
    engine::Connection m_panelHidden;
    engine::Connection m_videoResult;
};

} // namespace game
