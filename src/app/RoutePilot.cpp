/*
 * Gets through the screens between levels by injecting touches, one decision a frame. Steer first
 * lifts a finger put down the frame before, then picks the frontmost screen, lets its waiting time
 * run out and passes it to the handler for its type. A handler makes at most one tap through
 * _press, which leaves m_fingerDown and m_fingerAt for the next Steer to end the touch. What was
 * already tried is remembered per screen and forgotten when another screen instance appears.
 */
#include "app/RoutePilot.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "game/flow/GameManager.h"
#include "game/profile/Player.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LoseUIController.h"
#include "game/screens/ShipShopController.h"
#include "game/screens/TimedButtonContainer.h"
#include "game/screens/WinUIController.h"
#include "game/services/AdsManager.h"

namespace app
{

// The game's own names read as they do in the game's code.
using namespace game;

bool RoutePilot::Steer(engine::Input& input)
{
    GameManager* manager = m_session.Manager;
    if (!manager)
        return false;
    // Comes before any look at the screens, so the touch is ended even if the tap has already
    // closed its screen. It is lifted where it went down, which makes it a tap and not a drag.
    if (m_fingerDown)
    {
        input.InjectTouch(M_FINGER_ID, m_fingerAt, engine::TouchPhase::ENDED);
        m_fingerDown = false;
        m_wait = M_BETWEEN_TAPS;
        return true;
    }

    // The end-of-level screens sit over the home screen's arrival: the newest goes first.
    DefaultDisplayer* screen = nullptr;
    if (manager->HasPanel(manager->LoseUIControllerTemplate))
        screen = manager->LoseUIController();
    else if (manager->HasPanel(manager->WinUIControllerTemplate))
        screen = manager->WinUIController();
    else if (manager->HasPanel(manager->HomeUIControllerTemplate))
        screen = manager->HomeUIController();
    if (!screen)
    {
        // Forgetting the id makes the next screen count as new, even if it is the same instance
        // coming back.
        m_screenId = 0;
        return false;
    }
    if (screen->Object().InstanceId() != m_screenId)
    {
        m_screenId = screen->Object().InstanceId();
        m_wait = M_THINK_FRAMES;
        m_videoAsked = false;
        m_boughtOnVisit = false;
        // Counted on arrival, so a win screen adds one however many frames it stays up.
        m_wins += dynamic_cast<WinUIController*>(screen) ? 1 : 0;
    }
    // A screen on its way out, or a video playing over everything: nothing to choose.
    if (screen->IsHiding() || (manager->AdsManager && manager->AdsManager->IsRequested()))
        return true;
    // Frames spent hiding or behind a video return earlier and do not count. A new screen's 45
    // frames are used up by 45 calls, and the next one taps.
    if (m_wait > 0)
    {
        --m_wait;
        return true;
    }
    if (auto* lose = dynamic_cast<LoseUIController*>(screen))
        _onLose(input, *lose);
    else if (auto* win = dynamic_cast<WinUIController*>(screen))
        _onWin(input, *win);
    else if (auto* home = dynamic_cast<HomeUIController*>(screen))
        _onHome(input, *home);
    return true;
}

void RoutePilot::_onHome(engine::Input& input, HomeUIController& home)
{
    ShipShopController* shop = home.ShipShopController;
    static const Player s_nobody; // before a profile exists: nothing to spend
    const Player* known = m_session.Find<Player>();
    const Player& player = known ? *known : s_nobody;
    // At most one ship a visit, and none once every ship of the shop is unlocked, so the pilot
    // cannot circle between home and shop.
    const bool canBuy = shop && !m_boughtOnVisit && player.CanAfford(player.RandomShipPrice()) &&
                        player.GetAllUnlockedShips().size() < shop->AllShipObjects.size();
    if (shop && shop->IsShowed())
    {
        // While a draw is playing or the shop is not active, nothing is tapped, not even the close
        // button.
        if (shop->IsPlayingRandom() || !shop->Object().ActiveInHierarchy())
            return;
        if (canBuy && _press(input, shop->BtnRandom))
        {
            m_boughtOnVisit = true;
            return;
        }
        // Reached on a later call after a purchase, because m_boughtOnVisit makes canBuy false, or
        // at once when the random button cannot be pressed.
        _press(input, _button(shop->Object(), "Window/Close"));
        return;
    }
    // When the shop button cannot be pressed, the pilot goes on to play instead of getting stuck
    // here.
    if (canBuy && _press(input, _button(home.Object(), "Content/Shop")))
        return;
    _press(input, _button(home.Object(), "Content/Play"));
}

void RoutePilot::_onWin(engine::Input& input, WinUIController& win)
{
    if (win.IsCollected())
        return;
    // Every other prize through the video, unless the video has already failed here.
    const bool triple = m_wins % 2 == 0 && !m_videoAsked;
    // Steer has already counted this screen, so the first win (1) takes the plain prize and the
    // second (2) the video. If the screen is still uncollected after the video, m_videoAsked leads
    // to the continue button.
    if (triple && _press(input, win.BtnTriple))
    {
        m_videoAsked = true;
        return;
    }
    _press(input, win.BtnContinue);
}

void RoutePilot::_onLose(engine::Input& input, LoseUIController& lose)
{
    // The currency offer is tried before the video, and the video only once per screen.
    for (TimedButtonContainer* offer : {lose.TimedBtnCurrency, lose.TimedBtnAds})
    {
        const bool isVideo = offer == lose.TimedBtnAds;
        if (!offer || !offer->Object().ActiveInHierarchy() || (isVideo && m_videoAsked))
            continue;
        if (_press(input, offer->Btn))
        {
            m_videoAsked = m_videoAsked || isVideo;
            return;
        }
    }
    // Nothing (more) on offer: give the level up.
    _press(input, lose.BtnTryAgain);
}

bool RoutePilot::_press(engine::Input& input, const engine::UiButton* button)
{
    // Nothing is touched on a refusal, so a caller can go straight on to its next choice.
    if (!button || !button->Object().ActiveInHierarchy() || !button->Interactable)
        return false;
    const engine::RectTransform* rect = button->Object().GetComponent<engine::RectTransform>();
    if (!rect)
        return false;
    const SDL_FRect place = rect->ScreenRect();
    // A button at x 100 with width 60 is tapped at x 130.
    m_fingerAt = {place.x + place.w * 0.5f, place.y + place.h * 0.5f};
    input.InjectTouch(M_FINGER_ID, m_fingerAt, engine::TouchPhase::BEGAN);
    m_fingerDown = true;
    return true;
}

const engine::UiButton* RoutePilot::_button(const engine::GameObject& root, const char* path)
{
    const engine::GameObject* object = root.FindChild(path);
    return object ? object->GetComponent<engine::UiButton>() : nullptr;
}

} // namespace app
