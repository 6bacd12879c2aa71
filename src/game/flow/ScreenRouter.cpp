#include "game/flow/ScreenRouter.h"

#include "game/flow/GameManager.h"
#include "game/markers/MarkersServices.h"
#include "game/messages/GameMessageDisplayer.h"
#include "game/messages/InGameMessage.h"
#include "game/messages/TutoUIController.h"
#include "game/profile/Player.h"
#include "game/screens/BackHandler.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LoginUIController.h"
#include "game/screens/LoseUIController.h"
#include "game/screens/SettingsUIController.h"
#include "game/screens/ShipShopController.h"
#include "game/screens/TopIGController.h"
#include "game/screens/WinUIController.h"
#include "game/services/GameServices.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

namespace game
{

ScreenRouter::ScreenRouter(GameManager& manager) : m_manager(manager) {}

ScreenRouter::~ScreenRouter() = default;

// --- The panel cache ------------------------------------------------------------------------

template <typename T> T* ScreenRouter::Cached(const engine::Template* blueprint) const
{
    if (!blueprint)
        return nullptr;
    const auto it = m_allTempObjects.find(blueprint->InstanceId());
    return it == m_allTempObjects.end() ? nullptr : dynamic_cast<T*>(it->second);
}

template <typename T> T* ScreenRouter::_panel(const engine::Template* blueprint)
{
    if (!blueprint)
        return nullptr;
    if (T* cached = Cached<T>(blueprint))
        return cached;
    T* made = _instanciateObject<T>(*blueprint);
    if (made)
        m_allTempObjects[blueprint->InstanceId()] = made;
    return made;
}

template <typename T> T* ScreenRouter::_instanciateObject(const engine::Template& blueprint)
{
    engine::Scene& scene = m_manager.GetScene();
    engine::GameObject& instance = scene.Instantiate(blueprint, &m_manager.GetTransform());
    instance.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    T* panel = instance.GetComponent<T>();
    if (!panel)
    {
        engine::Log::Error("[ScreenRouter._instanciateObject] Template '" + blueprint.Name() +
                           "' has no component of its panel's kind: no panel");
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
    m_manager.GetScene().Destroy(it->second->Object());
    m_allTempObjects.erase(it);
}

bool ScreenRouter::Has(const engine::Template* blueprint) const
{
    return blueprint && m_allTempObjects.contains(blueprint->InstanceId());
}

TutoUIController* ScreenRouter::Tutorial()
{
    return _panel<TutoUIController>(m_manager.TutorialTemplate);
}
LoseUIController* ScreenRouter::Lose()
{
    return _panel<LoseUIController>(m_manager.LoseUIControllerTemplate);
}
WinUIController* ScreenRouter::Win()
{
    return _panel<WinUIController>(m_manager.WinUIControllerTemplate);
}
HomeUIController* ScreenRouter::Home()
{
    return _panel<HomeUIController>(m_manager.HomeUIControllerTemplate);
}
TopIGController* ScreenRouter::Hud()
{
    return _panel<TopIGController>(m_manager.TopIGControllerTemplate);
}
GameMessageDisplayer* ScreenRouter::Briefing()
{
    return _panel<GameMessageDisplayer>(m_manager.GameMessageTemplate);
}
LoginUIController* ScreenRouter::Login()
{
    return _panel<LoginUIController>(m_manager.LoginUIControllerTemplate);
}
InGameMessage* ScreenRouter::Radio()
{
    return _panel<InGameMessage>(m_manager.InGameMsgTemplate);
}

// --- Routes ---------------------------------------------------------------------------------

void ScreenRouter::GoToLogin()
{
    LeavePlay();
    if (LoginUIController* login = Login())
    {
        m_login.DisconnectAll();
        m_login.Add(login->SignalLoginSucceed.Connect(this, &ScreenRouter::_onLoginSucceed));
        login->Init();
    }
}

void ScreenRouter::_onLoginSucceed()
{
    if (LoginUIController* login = Cached<LoginUIController>(m_manager.LoginUIControllerTemplate))
    {
        m_login.Add(login->SignalIsHidden.Connect([this] {
            m_login.DisconnectAll();
            Destroy(m_manager.LoginUIControllerTemplate);
        }));
        login->Hide();
    }
    GoToHome();
}

void ScreenRouter::GoToHome()
{
    Destroy(m_manager.InGameMsgTemplate);
    if (SpaceShipBase* ship = m_manager.SpaceShip; ship && GameServices::Instance())
    {
        const std::vector<std::string>& skins = GameServices::Instance()->AllShipSprites;
        const int skin = Player::Instance().CurrTextureIndex;
        if (skin >= 0 && skin < static_cast<int>(skins.size()))
            ship->ChangeShipSprite(skins[skin]);
        else
            engine::Log::Warning("[ScreenRouter.GoToHome] No ship skin " + std::to_string(skin) + " among " +
                                 std::to_string(skins.size()) + ": the ship keeps its picture");
    }
    LeavePlay();
    if (HomeUIController* home = Home())
    {
        m_homeExit = home->SignalIsHidden.Connect([this] { SignalPlay.Raise(); });
        m_homeSettings.DisconnectAll();
        if (SettingsUIController* settings = home->SettingsUIController)
        {
            m_homeSettings.Add(settings->SignalOnTutorial.Connect([this, home] {
                SignalReplayTutorial.Raise();
                home->Play();
            }));
            m_homeSettings.Add(
                settings->SignalOnLeaderboard.Connect(home, &HomeUIController::ShowLeaderboard));
        }
        home->Database = m_manager.Database;
        home->Ads = m_manager.AdsManager;
        home->Init();
    }
}

void ScreenRouter::ShowWin()
{
    if (WinUIController* win = Win())
    {
        m_win.DisconnectAll();
        m_win.Add(win->SignalIsHidden.Connect(this, &ScreenRouter::GoToHome));
        m_win.Add(win->SignalOnTripleGains.Connect(this, &ScreenRouter::GoToHome));
        m_win.Add(win->SignalOnContinue.Connect(this, &ScreenRouter::GoToHome));
        win->Database = m_manager.Database;
        win->Ads = m_manager.AdsManager;
        win->Init();
    }
}

void ScreenRouter::ShowLose()
{
    if (LoseUIController* lose = Lose())
    {
        m_lose.DisconnectAll();
        m_lose.Add(lose->SignalIsHidden.Connect(this, &ScreenRouter::GoToHome));
        m_lose.Add(lose->SignalOnTryAgain.Connect([this] { SignalTryAgain.Raise(); }));
        m_lose.Add(lose->SignalOnContinue.Connect([this] {
            DestroyLose();
            GoToHome();
        }));
        lose->Database = m_manager.Database;
        lose->Ads = m_manager.AdsManager;
        lose->Init();
    }
}

void ScreenRouter::LeavePlay()
{
    GameSession::Current().ActiveZoom = true;
    // The HUD leaves with its exit animation and is destroyed when that has ended.
    if (TopIGController* hud = Cached<TopIGController>(m_manager.TopIGControllerTemplate))
    {
        m_hudExit = hud->SignalIsHidden.Connect(this, &ScreenRouter::_destroyHud);
        hud->Hide();
    }
    if (m_manager.SpaceShip)
        m_manager.SpaceShip->Reset();
    if (m_manager.MarkersServices)
        m_manager.MarkersServices->Clear();
    DestroyLose();
    _destroyWin();
}

void ScreenRouter::ReopenHome()
{
    if (HomeUIController* home = Cached<HomeUIController>(m_manager.HomeUIControllerTemplate))
        home->Init();
}

// --- The back action ------------------------------------------------------------------------

bool ScreenRouter::Back()
{
    // Panels are children of the game controller in the order they were made, so the last
    // open one is drawn over the others.
    const std::vector<engine::Transform*>& panels = m_manager.GetTransform().Children();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
    {
        engine::GameObject& panel = (*it)->Owner();
        if (!panel.ActiveInHierarchy() || panel.IsDestroyed())
            continue;
        if (BackHandler* handler = panel.GetComponent<BackHandler>())
            return handler->OnBack();
    }
    // The home screen's own cards close before the game would quit.
    if (HomeUIController* home = Cached<HomeUIController>(m_manager.HomeUIControllerTemplate);
        home && home->IsOpen())
    {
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

bool ScreenRouter::InPlay() const
{
    const TopIGController* hud = Cached<TopIGController>(m_manager.TopIGControllerTemplate);
    return hud && !hud->IsHiding() && !Has(m_manager.WinUIControllerTemplate) &&
           !Has(m_manager.LoseUIControllerTemplate);
}

// --- Single panels' ends --------------------------------------------------------------------

void ScreenRouter::DestroyHome()
{
    m_homeExit.Disconnect();
    m_homeSettings.DisconnectAll();
    Destroy(m_manager.HomeUIControllerTemplate);
}

void ScreenRouter::DestroyLose()
{
    m_lose.DisconnectAll();
    Destroy(m_manager.LoseUIControllerTemplate);
}

void ScreenRouter::DropHidingHud()
{
    if (TopIGController* old = Cached<TopIGController>(m_manager.TopIGControllerTemplate);
        old && old->IsHiding())
        _destroyHud();
}

void ScreenRouter::_destroyHud()
{
    m_hudExit.Disconnect();
    Destroy(m_manager.TopIGControllerTemplate);
}

void ScreenRouter::_destroyWin()
{
    m_win.DisconnectAll();
    Destroy(m_manager.WinUIControllerTemplate);
}

} // namespace game
