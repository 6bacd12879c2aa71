/*
 * Builds the game's full-screen panels on demand and moves the player between them. A panel is
 * looked up in m_allTempObjects by its template's id and instantiated only on a miss, so a route
 * may get a panel that an earlier route already wired. The routes that subscribe therefore clear
 * or replace the old connections, connect, and only then call the panel's Init. The handlers lead
 * onward: login and end screens to GoToHome, the home screen's exit to SignalPlay or
 * SignalPlayDaily. GoToLogin and GoToHome both run LeavePlay first, which sends the HUD away and
 * destroys the win and lose screens.
 */
#include "game/flow/ScreenRouter.h"

#include "game/core/GameState.h"
#include "game/flow/ScreenSettings.h"
#include "game/messages/GameMessageDisplayer.h"
#include "game/messages/InGameMessage.h"
#include "game/messages/TutoUIController.h"
#include "game/screens/BackHandler.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LoginUIController.h"
#include "game/screens/LoseUIController.h"
#include "game/screens/SettingsUIController.h"
#include "game/screens/ShipShopController.h"
#include "game/screens/TopIGController.h"
#include "game/screens/WatchAgainButton.h"
#include "game/screens/WinUIController.h"
#include "game/session/GameSession.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

namespace game
{
namespace
{
// An end screen whose outcome is chosen (or awaiting a video's answer) is leaving: nothing
// is watched from it any more.
bool _onItsWayOut(const WinUIController& win)
{
    return win.IsCollected() || win.IsWaitingForVideo();
}
// The lose screen shows a chosen outcome through IsHiding where the win screen uses IsCollected;
// the pair of overloads lets _offerWatchAgain put the same question to either type.
bool _onItsWayOut(const LoseUIController& lose)
{
    return lose.IsHiding() || lose.IsWaitingForVideo();
}
} // namespace

ScreenRouter::ScreenRouter(engine::Component& owner, const ScreenSettings& settings)
    : m_owner(owner), m_settings(settings)
{}

ScreenRouter::~ScreenRouter() = default;

// --- The panel cache ------------------------------------------------------------------------

template <typename T> T* ScreenRouter::Cached(const engine::Template* blueprint) const
{
    if (!blueprint)
        return nullptr;
    const auto it = m_allTempObjects.find(blueprint->InstanceId());
    // The cast makes a lookup under the wrong type give null, just like a template with no panel
    // yet.
    return it == m_allTempObjects.end() ? nullptr : dynamic_cast<T*>(it->second);
}

template <typename T> T* ScreenRouter::_panel(const engine::Template* blueprint)
{
    if (!blueprint)
        return nullptr;
    if (T* cached = Cached<T>(blueprint))
        return cached;
    T* made = _instanciateObject<T>(*blueprint);
    // Only a successful panel enters the cache, so a template without the right component is tried
    // again, and logged again, on the next request.
    if (made)
        m_allTempObjects[blueprint->InstanceId()] = made;
    return made;
}

template <typename T> T* ScreenRouter::_instanciateObject(const engine::Template& blueprint)
{
    engine::Scene& scene = m_owner.GetScene();
    engine::GameObject& instance = scene.Instantiate(blueprint, &m_owner.GetTransform());
    instance.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    T* panel = instance.GetComponent<T>();
    if (!panel)
    {
        engine::Log::Error("[ScreenRouter._instanciateObject] Template '" + blueprint.Name() +
                           "' has no component of its panel's kind: no panel");
        // The instance is already a child of the owner here; left alone, it would stay in the
        // scene with no cache entry through which Destroy could find it.
        scene.Destroy(instance);
    }
    return panel;
}

void ScreenRouter::Destroy(const engine::Template* blueprint)
{
    if (!blueprint)
        return;
    const auto it = m_allTempObjects.find(blueprint->InstanceId());
    if (it == m_allTempObjects.end())
        return;
    // The object is reached through the cache entry, so the entry may be erased only after this
    // call.
    m_owner.GetScene().Destroy(it->second->Object());
    m_allTempObjects.erase(it);
}

bool ScreenRouter::Has(const engine::Template* blueprint) const
{
    return blueprint && m_allTempObjects.contains(blueprint->InstanceId());
}

TutoUIController* ScreenRouter::Tutorial()
{
    return _panel<TutoUIController>(m_settings.TutorialTemplate);
}
LoseUIController* ScreenRouter::Lose()
{
    return _panel<LoseUIController>(m_settings.LoseUIControllerTemplate);
}
WinUIController* ScreenRouter::Win()
{
    return _panel<WinUIController>(m_settings.WinUIControllerTemplate);
}
HomeUIController* ScreenRouter::Home()
{
    return _panel<HomeUIController>(m_settings.HomeUIControllerTemplate);
}
TopIGController* ScreenRouter::Hud()
{
    return _panel<TopIGController>(m_settings.TopIGControllerTemplate);
}
GameMessageDisplayer* ScreenRouter::Briefing()
{
    return _panel<GameMessageDisplayer>(m_settings.GameMessageTemplate);
}
LoginUIController* ScreenRouter::Login()
{
    return _panel<LoginUIController>(m_settings.LoginUIControllerTemplate);
}
InGameMessage* ScreenRouter::Radio()
{
    return _panel<InGameMessage>(m_settings.InGameMsgTemplate);
}

// --- Routes ---------------------------------------------------------------------------------

void ScreenRouter::GoToLogin()
{
    LeavePlay();
    if (LoginUIController* login = Login())
    {
        // The login panel may come from the cache with its old handlers; without this a second
        // visit would run _onLoginSucceed twice for one success.
        m_login.DisconnectAll();
        m_login.Add(login->SignalLoginSucceed.Connect(this, &ScreenRouter::_onLoginSucceed));
        login->Init();
    }
}

void ScreenRouter::_onLoginSucceed()
{
    // Looks in the cache rather than calling Login(), which would make a new panel just to hide
    // it.
    if (LoginUIController* login = Cached<LoginUIController>(m_settings.LoginUIControllerTemplate))
    {
        // Connected before Hide, so that an exit that ends at once is still heard. The panel
        // outlives this method and is destroyed by this handler, while GoToHome below opens the
        // home screen without waiting for it.
        m_login.Add(login->SignalIsHidden.Connect([this] {
            m_login.DisconnectAll();
            Destroy(m_settings.LoginUIControllerTemplate);
        }));
        login->Hide();
    }
    GoToHome();
}

void ScreenRouter::GoToHome()
{
    Destroy(m_settings.InGameMsgTemplate);
    SignalHomeOpening.Raise();
    // Also disconnects and destroys both end screens, so their handlers can lead straight here
    // without any clean-up of their own.
    LeavePlay();
    if (HomeUIController* home = Home())
    {
        // DailyChosen is asked when the exit ends, not when the handler is connected, because the
        // player picks the door in between.
        m_homeExit = home->SignalIsHidden.Connect([this, home] {
            if (home->DailyChosen())
                SignalPlayDaily.Raise();
            else
                SignalPlay.Raise();
        });
        m_homeSettings.DisconnectAll();
        if (SettingsUIController* settings = home->SettingsUIController)
        {
            // The tutorial request goes out before Play starts the home screen's exit, so the
            // listener knows of it by the time SignalPlay arrives.
            m_homeSettings.Add(settings->SignalOnTutorial.Connect([this, home] {
                SignalReplayTutorial.Raise();
                home->Play();
            }));
            m_homeSettings.Add(
                settings->SignalOnLeaderboard.Connect(home, &HomeUIController::ShowLeaderboard));
        }
        // The services are handed over before Init so that they are in place while the screen sets
        // itself up; either may be null.
        home->Database = m_settings.Database;
        home->Ads = m_settings.AdsManager;
        home->Init();
    }
}

void ScreenRouter::ShowWin()
{
    if (WinUIController* win = Win())
    {
        m_win.DisconnectAll();
        // Three different ends lead home. Whichever comes first runs GoToHome, whose LeavePlay
        // clears m_win, so a later one cannot open the home screen a second time.
        m_win.Add(win->SignalIsHidden.Connect(this, &ScreenRouter::GoToHome));
        m_win.Add(win->SignalOnTripleGains.Connect(this, &ScreenRouter::GoToHome));
        m_win.Add(win->SignalOnContinue.Connect(this, &ScreenRouter::GoToHome));
        // Passes the payment on and nothing more; leaving the screen is left to the three
        // connections above.
        m_win.Add(win->SignalOnGoldPaid.Connect([this](bool tripled) { SignalWinGoldPaid.Raise(tripled); }));
        win->Database = m_settings.Database;
        win->Ads = m_settings.AdsManager;
        win->Init();
        _offerWatchAgain(*win);
    }
}

void ScreenRouter::ShowDailyWin(bool ranked, double seconds, double best)
{
    if (WinUIController* win = Win())
    {
        // m_win is shared with ShowWin, so this also drops any tripling and payment handlers left
        // by an ordinary win; neither is connected again here.
        m_win.DisconnectAll();
        m_win.Add(win->SignalIsHidden.Connect(this, &ScreenRouter::GoToHome));
        m_win.Add(win->SignalOnContinue.Connect(this, &ScreenRouter::GoToHome));
        win->Database = nullptr; // nothing to write: the field pays nothing
        win->Ads = nullptr;
        win->InitDaily(ranked, seconds, best);
        _offerWatchAgain(*win);
    }
}

void ScreenRouter::ShowLose(bool offersContinue)
{
    if (LoseUIController* lose = Lose())
    {
        lose->OffersContinue = offersContinue;
        m_lose.DisconnectAll();
        m_lose.Add(lose->SignalIsHidden.Connect(this, &ScreenRouter::GoToHome));
        // PaidWithLives is read when the signal arrives, since the player chooses how to pay after
        // this route has finished. The handler does not destroy the panel: it stays cached until
        // DestroyLose or LeavePlay.
        m_lose.Add(
            lose->SignalOnTryAgain.Connect([this, lose] { SignalTryAgain.Raise(lose->PaidWithLives()); }));
        m_lose.Add(lose->SignalOnContinue.Connect([this] {
            DestroyLose();
            GoToHome();
        }));
        lose->Database = m_settings.Database;
        lose->Ads = m_settings.AdsManager;
        lose->Init();
        _offerWatchAgain(*lose);
    }
}

template <typename Screen> void ScreenRouter::_offerWatchAgain(Screen& screen)
{
    // Both end screens share this one connection, so the previous one is dropped even when the new
    // screen has no button.
    m_watchAgain.Disconnect();
    if (!screen.WatchAgain)
        return;
    // With NumTries at 1 the level was not played in one go, so the button gets Offer(false) even
    // while someone listens. Listeners are counted at this moment; one that connects later changes
    // nothing until the next offer.
    const bool whole = GameSession::Of(m_owner).Level().NumTries == 0;
    screen.WatchAgain->Offer(whole && SignalWatchAgain.HasListeners());
    m_watchAgain = screen.WatchAgain->SignalWatch.Connect([this, &screen] {
        // Tested at each press, because the screen can start leaving long after the button was
        // offered.
        if (!_onItsWayOut(screen))
            SignalWatchAgain.Raise();
    });
}

void ScreenRouter::HideEndScreen()
{
    // The panel is only deactivated: it keeps its cache entry and its connections, and _covers
    // stops counting it, so InPlay can be true during the replay.
    if (WinUIController* win = Cached<WinUIController>(m_settings.WinUIControllerTemplate))
        win->Object().SetActive(false);
    if (LoseUIController* lose = Cached<LoseUIController>(m_settings.LoseUIControllerTemplate))
        lose->Object().SetActive(false);
}

void ScreenRouter::ShowEndScreenAgain()
{
    if (WinUIController* win = Cached<WinUIController>(m_settings.WinUIControllerTemplate))
    {
        // Init is not called again, since it would set the screen up afresh instead of bringing it
        // back as it was left.
        win->Object().SetActive(true);
        _offerWatchAgain(*win);
    }
    if (LoseUIController* lose = Cached<LoseUIController>(m_settings.LoseUIControllerTemplate))
    {
        lose->Object().SetActive(true);
        _offerWatchAgain(*lose);
    }
}

void ScreenRouter::LeavePlay()
{
    GameSession::Of(m_owner).ActiveZoom = true;
    // The HUD leaves with its exit animation and is destroyed when that has ended.
    if (TopIGController* hud = Cached<TopIGController>(m_settings.TopIGControllerTemplate))
    {
        m_hudExit = hud->SignalIsHidden.Connect(this, &ScreenRouter::_destroyHud);
        hud->Hide();
    }
    // Raised while the end screens still exist and the HUD is still playing its exit.
    SignalLeavingPlay.Raise();
    DestroyLose();
    _destroyWin();
}

void ScreenRouter::ReopenHome()
{
    // The handlers connected by GoToHome are still in place, so Init alone is enough.
    if (HomeUIController* home = Cached<HomeUIController>(m_settings.HomeUIControllerTemplate))
        home->Init();
}

// --- The back action ------------------------------------------------------------------------

bool ScreenRouter::Back()
{
    // Panels are children of the game controller in the order they were made, so the last
    // open one is drawn over the others.
    const std::vector<engine::Transform*>& panels = m_owner.GetTransform().Children();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
    {
        engine::GameObject& panel = (*it)->Owner();
        if (!panel.ActiveInHierarchy() || panel.IsDestroyed())
            continue;
        // The topmost open panel with a handler settles the matter: if its OnBack returns false,
        // neither the panels below nor the home cards are tried. Open panels without a handler are
        // passed over.
        if (BackHandler* handler = panel.GetComponent<BackHandler>())
            return handler->OnBack();
    }
    // The home screen's own cards close before the game would quit.
    if (HomeUIController* home = Cached<HomeUIController>(m_settings.HomeUIControllerTemplate);
        home && home->IsOpen())
    {
        // One press deals with one card: if shop and settings are both open, the shop goes first
        // and the settings wait for the next press.
        if (home->ShipShopController && home->ShipShopController->IsShowed())
        {
            home->ManageShipShop();
            return true;
        }
        if (home->SettingsUIController && home->SettingsUIController->IsOpen())
        {
            home->SettingsUIController->Hide();
            return true;
        }
    }
    return false;
}

bool ScreenRouter::_covers(const engine::Template* blueprint) const
{
    const engine::Component* panel = Cached<engine::Component>(blueprint);
    return panel && panel->Object().ActiveSelf(); // stepped aside while its level is watched again
}

bool ScreenRouter::InPlay() const
{
    const TopIGController* hud = Cached<TopIGController>(m_settings.TopIGControllerTemplate);
    // A HUD stays cached while its exit plays, so its presence alone does not prove that a level
    // is running.
    return hud && !hud->IsHiding() && !_covers(m_settings.WinUIControllerTemplate) &&
           !_covers(m_settings.LoseUIControllerTemplate);
}

// --- Single panels' ends --------------------------------------------------------------------

void ScreenRouter::DestroyHome()
{
    // These handlers hold the home panel by raw pointer, so they are cut before it is destroyed.
    m_homeExit.Disconnect();
    m_homeSettings.DisconnectAll();
    Destroy(m_settings.HomeUIControllerTemplate);
}

void ScreenRouter::DestroyLose()
{
    m_lose.DisconnectAll();
    Destroy(m_settings.LoseUIControllerTemplate);
}

void ScreenRouter::DropHidingHud()
{
    // Hud() would otherwise hand the leaving panel to the next level, as both share one template
    // and so one cache key.
    if (TopIGController* old = Cached<TopIGController>(m_settings.TopIGControllerTemplate);
        old && old->IsHiding())
        _destroyHud();
}

void ScreenRouter::_destroyHud()
{
    // Cut first, so that the old HUD's exit cannot come back here and destroy a new HUD cached
    // under the same template.
    m_hudExit.Disconnect();
    Destroy(m_settings.TopIGControllerTemplate);
}

void ScreenRouter::_destroyWin()
{
    m_win.DisconnectAll();
    Destroy(m_settings.WinUIControllerTemplate);
}

} // namespace game
