// The routes between the game's full-screen panels: login, home, the in-game HUD, the
// tutorial and briefing overlays, the radio pop-up, and the win and lose screens. Each
// panel is made from its template (the screen settings it is given) as a child of its
// owner's object on first use, kept in a cache keyed by the template's instance id, and
// destroyed once it has reported its end. The router owns every subscription to the
// panels' signals; it tells its owner, the game controller, what the player chose and
// what the play view must do through its own signals.
#pragma once

#include "engine/core/Signal.h"

#include <cstddef>
#include <unordered_map>

namespace engine
{
class Component;
class Template;
} // namespace engine

namespace game
{

class GameMessageDisplayer;
class HomeUIController;
class InGameMessage;
class LoginUIController;
class LoseUIController;
class TopIGController;
class TutoUIController;
class WinUIController;
struct ScreenSettings;

class ScreenRouter
{
public:
    // Panels are made under owner's object from settings, both of which outlive the router.
    ScreenRouter(engine::Component& owner, const ScreenSettings& settings);
    ~ScreenRouter();
    ScreenRouter(const ScreenRouter&) = delete;
    ScreenRouter& operator=(const ScreenRouter&) = delete;

    // The home screen's exit has ended after its play button: a level is to start.
    engine::Signal<ScreenRouter> SignalPlay;
    // The home screen's exit has ended after its daily door: the day's field is to start.
    engine::Signal<ScreenRouter> SignalPlayDaily;
    // The lose screen's exit has ended with a revival: (paid with lives).
    engine::Signal<ScreenRouter, bool> SignalTryAgain;
    // The win screen has paid its prize: (tripled by a watched video).
    engine::Signal<ScreenRouter, bool> SignalWinGoldPaid;
    // The settings panel's tutorial entry: the level about to start shows the tutorial.
    engine::Signal<ScreenRouter> SignalReplayTutorial;
    // The home screen is about to open: the ship is to wear the player's skin.
    engine::Signal<ScreenRouter> SignalHomeOpening;
    // A menu screen is taking over the play view: the ship is to reset, the markers to go.
    engine::Signal<ScreenRouter> SignalLeavingPlay;
    // The win or lose screen's "watch again": the level just played is to be shown again.
    // Its button is offered only while someone listens and the level was not revived.
    engine::Signal<ScreenRouter> SignalWatchAgain;

    // Routes.
    // The login screen; on its success the home screen.
    void GoToLogin();
    // The home screen, with the ship in the player's skin; the play view is left.
    void GoToHome();
    // The win screen; its end leads home.
    void ShowWin();
    // The daily field's win screen: the run's time (ranked: the day's ranked run) and the
    // day's best, no prize; its end leads home.
    void ShowDailyWin(bool ranked, double seconds, double best);
    // The lose screen; a revival raises SignalTryAgain, any other end leads home.
    // offersContinue false: no revival is offered (a daily run ends at its first loss).
    void ShowLose(bool offersContinue = true);
    // What going to a menu screen does to the play view: the close-in shot, the HUD
    // leaving, the ship reset, no markers, no end-of-level screen.
    void LeavePlay();

    // The win or lose screen steps aside while its level is watched again, and comes
    // back as it was, its "watch again" offered again.
    void HideEndScreen();
    void ShowEndScreenAgain();

    // The home screen shows itself again, if it is still there (after a play that could
    // not start a level).
    void ReopenHome();

    // Single panels' ends.
    void DestroyHome();
    void DestroyLose();
    // A HUD still playing its exit from the last level is dropped at once.
    void DropHidingHud();

    // The panels: each made on first use and kept until destroyed; null when its
    // template is unset or has no such component.
    TutoUIController* Tutorial();
    LoseUIController* Lose();
    WinUIController* Win();
    HomeUIController* Home();
    TopIGController* Hud();
    GameMessageDisplayer* Briefing();
    LoginUIController* Login();
    InGameMessage* Radio();

    // The back action (Esc, the system's back button) on a menu screen: the topmost open
    // panel that has a back (a BackHandler) goes back; else the home screen's open shop or
    // settings card closes. False when nothing takes it.
    bool Back();
    // A level is on screen: its HUD is up and no end-of-level screen covers it.
    bool InPlay() const;

    // Destroys the cached panel of this template, if any.
    void Destroy(const engine::Template* blueprint);
    bool Has(const engine::Template* blueprint) const;
    std::size_t Count() const { return m_allTempObjects.size(); }

private:
    // The cached panel of this template, if any (never makes one).
    template <typename T> T* Cached(const engine::Template* blueprint) const;
    template <typename T> T* _panel(const engine::Template* blueprint);
    template <typename T> T* _instanciateObject(const engine::Template& blueprint);
    void _onLoginSucceed();
    void _destroyHud();
    void _destroyWin();
    // An end screen of this template is up over the play view.
    bool _covers(const engine::Template* blueprint) const;
    // Offers the end screen's "watch again" (when it has one), its press routed to SignalWatchAgain
    // unless the screen is already on its way out.
    template <typename Screen> void _offerWatchAgain(Screen& screen);

    engine::Component& m_owner;
    const ScreenSettings& m_settings;
    std::unordered_map<int, engine::Component*> m_allTempObjects; // panel cache, by template instance id
    engine::Connections m_login;                                  // the login screen's success and exit
    engine::Connection m_homeExit;                                // the home screen's exit: play
    engine::Connections m_homeSettings;                           // the home settings panel's entries
    engine::Connection m_hudExit;                                 // the HUD's exit
    engine::Connections m_lose;                                   // the lose screen's outcomes
    engine::Connections m_win;                                    // the win screen's outcomes
    engine::Connection m_watchAgain;                              // the end screen's "watch again"
};

} // namespace game
