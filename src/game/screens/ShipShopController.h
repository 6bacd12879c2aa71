// The ship shop, a panel inside the home screen: one tile per ship skin, a random-unlock
// button priced by the skins already owned (RandomShipPriceHelper) whose five-second draw
// flickers a highlight over the locked tiles and unlocks the one it lands on, and a
// button that pays HOME_COINS_FROM_REWARDED_VIDEO gold for a rewarded video, and one that
// buys a repair kit for REPAIR_KIT_GOLD_PRICE gold (shown disabled short of it). Once every
// skin is owned the random button says so and takes no presses. The panel animates
// itself ("Show", and "Hide" whose last event calls IsHidden); it is inactive while closed.
#pragma once

#include "game/session/SessionComponent.h"

#include "engine/core/Signal.h"

#include <vector>

namespace engine
{
class Animator;
class GameObject;
class UiButton;
class UiText;
} // namespace engine

namespace game
{

class AdsManager;
class Player;
class PlayerStore;
class ShipShopObject;

class ShipShopController : public SessionComponent
{
public:
    static constexpr float M_CHANGE_EVERY_S = 0.1f;      // between two highlight changes of the draw
    static constexpr float M_RANDOM_TOTAL_TIME_S = 5.0f; // the draw's length

    // Set on the template.
    engine::Animator* Animator = nullptr;      // "Show" and "Hide"
    engine::GameObject* ShipShopOut = nullptr; // the backdrop around the panel; a tap on it closes the shop
    engine::UiText* TxtTitle = nullptr;
    engine::UiText* TxtMoreGold = nullptr;
    engine::UiText* TxtRandom = nullptr;
    engine::UiText* TxtRandomPrice = nullptr;
    engine::UiText* TxtAds = nullptr;
    engine::UiText* TxtGoldWithAds = nullptr;
    std::vector<ShipShopObject*> AllShipObjects; // tile i shows skin i
    engine::UiButton* BtnRandom = nullptr;
    engine::UiButton* BtnAds = nullptr;
    engine::UiText* TxtRepairKit = nullptr;      // title of the repair-kit section
    engine::UiText* TxtBuyRepairKit = nullptr;   // label of its button
    engine::UiText* TxtRepairKitPrice = nullptr; // the kit's price with the gold icon
    engine::UiButton* BtnRepairKit = nullptr;
    // Set by the home screen.
    PlayerStore* Database = nullptr; // where the purchases are written; null: in memory only
    AdsManager* Ads = nullptr;       // the rewarded videos; null: the video button pays nothing

    bool IsShowed() const { return m_isShowed; }
    bool IsPlayingRandom() const { return m_isPlayingRandom; }
    // Whether every skin of the shop is owned.
    bool IsEverythingUnlocked() const { return m_availableShipObjects.empty(); }
    bool IsWaitingForVideo() const { return m_isWaitingForVideo; }

    // Opens the shop (when closed): fills the tiles, arms the random button, plays "Show".
    void Show();
    // Closes it (only when open: not during a draw, not while closing).
    void Hide();
    // The end of "Hide".
    void IsHidden();
    // The video button: asks for a rewarded video paying gold.
    void AskAdsForCoins();
    // The random-unlock button.
    void _onPlayRandom();
    // The repair-kit button: one kit for its gold, when the player has it.
    void BuyRepairKit();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Init();
    void _showRandomAffordable();
    void _showRepairKitAffordable();
    void _armRandomButton();
    void _onSelectShip(int index);
    void _markEquipped();
    void _onShipUnlocked(ShipShopObject& tile);
    void _onUserEarnedIncentive(bool success);
    ShipShopObject* _pickAvailable() const;
    void _playSound(bool popupShow);

    bool m_isShowed = false;
    bool m_isHidden = false;
    std::vector<ShipShopObject*> m_availableShipObjects;
    const Player* m_player = nullptr; // whose gold buys the draw; known once the button is armed
    bool m_isPlayingRandom = false;
    float m_currentRandomTime = 0.0f;
    float m_currentRandomChangeTime = 0.0f;
    ShipShopObject* m_currRandomItemSelected = nullptr;
    bool m_hasHighlight = false; // the draw has lit its first tile
    bool m_isWaitingForVideo = false;
    engine::Connections m_tiles;
    engine::Connection m_randomClick;
    engine::Connection m_adsClick;
    engine::Connection m_repairKitClick;
    engine::Connection m_videoResult;
};

} // namespace game
