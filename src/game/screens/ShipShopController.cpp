/*
 * Runs the ship shop from opening to closing. Show refills everything through Init, which rebuilds
 * m_availableShipObjects, the locked tiles that the random draw picks from; once that list is
 * empty the random button is switched off. A press on the button takes the gold, then Update moves
 * the highlight until time is up and _onShipUnlocked hands over the tile last picked. Closing has
 * two stages, begun by Hide and completed by IsHidden. Update also keeps the random and repair-kit
 * buttons in step with the player's gold.
 */
#include "game/screens/ShipShopController.h"

#include "game/audio/SoundManager.h"
#include "game/profile/GameConstants.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerStore.h"
#include "game/screens/ShipShopObject.h"
#include "game/screens/ShipSkin.h"
#include "game/services/AdsConstants.h"
#include "game/services/AdsManager.h"
#include "game/services/GameServices.h"
#include "game/session/GameSession.h"
#include "game/text/LocaliseConstants.h"
#include "game/text/StringFormatUtil.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <string>

namespace game
{
namespace
{

constexpr const char* M_GOLD_ICON = "<sprite index=2>";

void _set(engine::UiText* label, std::string text)
{
    if (label)
        label->Text = std::move(text);
}

} // namespace

void ShipShopController::Awake()
{
    // The name must match the one that the last event of the "Hide" animation calls, or an
    // animated closing would never complete.
    Object().SetOperation("IsHidden", [this] { IsHidden(); });
    _set(TxtTitle, GameServices::Localise(Session(), LocaliseConstants::UNLOCK_RANDOM_SHIP));
    if (BtnAds)
        m_adsClick = BtnAds->SignalClick.Connect(this, &ShipShopController::AskAdsForCoins);
    if (BtnRepairKit)
        m_repairKitClick = BtnRepairKit->SignalClick.Connect(this, &ShipShopController::BuyRepairKit);
}

void ShipShopController::OnDestroy()
{
    m_tiles.DisconnectAll();
    m_randomClick.Disconnect();
    m_adsClick.Disconnect();
    m_repairKitClick.Disconnect();
    // The signal belongs to the ads manager, so an answer still due must not reach a shop that is
    // gone.
    m_videoResult.Disconnect();
}

void ShipShopController::Show()
{
    if (m_isShowed)
        return;
    Init();
    m_isShowed = true;
    Object().SetActive(true);
    if (ShipShopOut)
        ShipShopOut->SetActive(true);
    if (Animator)
        Animator->Play("Show");
    _playSound(true);
}

void ShipShopController::Hide()
{
    // m_isShowed stays true until IsHidden, so a Show during the exit is ignored too. A draw keeps
    // the shop open until its ship is handed over.
    if (m_isPlayingRandom || m_isHidden || !m_isShowed)
        return;
    if (Animator)
        Animator->Play("Hide");
    if (ShipShopOut)
        ShipShopOut->SetActive(false);
    m_isHidden = true;
    _playSound(false);
    // With no animation there is no closing event to wait for.
    if (!Animator)
        IsHidden();
}

void ShipShopController::IsHidden()
{
    m_isShowed = false;
    m_isHidden = false;
    // Closed, it takes no taps and draws nothing.
    Object().SetActive(false);
}

void ShipShopController::Init()
{
    const std::vector<int> unlocked = Session().Single<Player>().GetAllUnlockedShips();
    _set(TxtMoreGold, StringFormatUtil::ToUpper(Session(), GameServices::Localise(Session(), LocaliseConstants::MORE_GOLD)));
    _set(TxtRandom,
         StringFormatUtil::ToUpper(Session(), GameServices::Localise(Session(), LocaliseConstants::POPUPSHIP_UNLOCK_RANDOM)));
    _set(TxtAds, StringFormatUtil::ToUpper(Session(), GameServices::Localise(Session(), LocaliseConstants::POPUPSHIP_WATCH_AD)));
    _set(TxtGoldWithAds,
         StringFormatUtil::FormatInteger(Session(), GameConstants::HOME_COINS_FROM_REWARDED_VIDEO, 0) +
             M_GOLD_ICON);
    _set(TxtRepairKit,
         StringFormatUtil::ToUpper(Session(), GameServices::Localise(Session(), LocaliseConstants::POPUPSHIP_REPAIR_KIT)));
    _set(TxtBuyRepairKit, StringFormatUtil::ToUpper(Session(), GameServices::Localise(Session(), LocaliseConstants::WATCH_BUY)));
    _set(TxtRepairKitPrice,
         StringFormatUtil::FormatInteger(Session(), GameConstants::REPAIR_KIT_GOLD_PRICE, 0) + M_GOLD_ICON);
    _showRepairKitAffordable();

    const std::vector<std::string>* skins =
        Session().Services ? &Session().Services->AllShipSprites : nullptr;
    m_availableShipObjects.clear();
    // Show runs this at every opening; without the reset a tap on a tile would be reported once
    // for each opening so far.
    m_tiles.DisconnectAll();
    for (std::size_t i = 0; i < AllShipObjects.size(); ++i)
    {
        ShipShopObject* tile = AllShipObjects[i];
        const int index = static_cast<int>(i);
        const bool isUnlocked = std::find(unlocked.begin(), unlocked.end(), index) != unlocked.end();
        // A missing or short picture list gives an empty path: with 10 pictures, tile 10 is the
        // first to get none.
        const std::string picture = skins && i < skins->size() ? (*skins)[i] : std::string();
        m_tiles.Add(tile->SignalSelect.Connect(this, &ShipShopController::_onSelectShip));
        tile->Init(index, isUnlocked, picture);
        if (!isUnlocked)
            m_availableShipObjects.push_back(tile);
    }
    _markEquipped();
    // Needs the complete list of locked tiles, since an empty one means that everything is owned.
    _armRandomButton();
}

void ShipShopController::_markEquipped()
{
    const int flown = Session().Single<Player>().CurrTextureIndex;
    for (ShipShopObject* tile : AllShipObjects)
        tile->SetEquipped(tile->Index() == flown);
}

void ShipShopController::_armRandomButton()
{
    if (IsEverythingUnlocked())
    {
        // Nothing left to draw: no price, no press, no gold taken.
        _set(TxtRandom,
             StringFormatUtil::ToUpper(Session(), GameServices::Localise(Session(), LocaliseConstants::POPUPSHIP_ALL_OWNED)));
        _set(TxtRandomPrice, "");
        m_randomClick.Disconnect();
        if (BtnRandom)
            BtnRandom->Interactable = false;
        return;
    }
    m_player = &Session().Single<Player>();
    _set(TxtRandomPrice,
         StringFormatUtil::FormatInteger(Session(), m_player->RandomShipPrice(), 0) + M_GOLD_ICON);
    if (BtnRandom)
        m_randomClick = BtnRandom->SignalClick.Connect(this, &ShipShopController::_onPlayRandom);
    _showRandomAffordable();
}

// m_player is null until the button is first armed, and during a draw the button must stay
// disabled as _onPlayRandom left it.
void ShipShopController::_showRandomAffordable()
{
    // Short of the price the button shows disabled, as it is: a press would do nothing.
    if (BtnRandom && m_player && !m_isPlayingRandom && !IsEverythingUnlocked())
        BtnRandom->Interactable = m_player->CanAfford(m_player->RandomShipPrice());
}

void ShipShopController::_showRepairKitAffordable()
{
    if (BtnRepairKit)
        BtnRepairKit->Interactable =
            Session().Single<Player>().CanAfford(GameConstants::REPAIR_KIT_GOLD_PRICE);
}

void ShipShopController::BuyRepairKit()
{
    // The home screen's lives counter plays its gain; the gold counter drops at once.
    Session().Single<Player>().BuyRepairKit(PlayerStore::OrDiscard(Database));
    _showRepairKitAffordable();
}

void ShipShopController::_onPlayRandom()
{
    if (m_isPlayingRandom || IsEverythingUnlocked())
        return;
    // The button's state may be older than the latest spending, so the price is checked again
    // before any gold is taken.
    if (!Session().Single<Player>().CanAfford(Session().Single<Player>().RandomShipPrice()))
        return;
    if (BtnRandom)
        BtnRandom->Interactable = false;
    m_currentRandomTime = 0.0f;
    m_currentRandomChangeTime = 0.0f;
    // Picked before any highlight shows, so a draw whose time runs out in one long frame still has
    // a ship to give.
    m_currRandomItemSelected = _pickAvailable();
    m_hasHighlight = false;
    m_isPlayingRandom = true;
    Session().Single<Player>().PayRandomShip(); // the home counter drops at once; written when the draw ends
}

// The list must not be empty; _onPlayRandom makes sure of it before a draw starts. A tile can come
// up twice running, since nothing excludes the last pick.
ShipShopObject* ShipShopController::_pickAvailable() const
{
    const int count = static_cast<int>(m_availableShipObjects.size());
    return m_availableShipObjects[static_cast<std::size_t>(engine::Random::Range(0, count))];
}

void ShipShopController::Update()
{
    _showRepairKitAffordable(); // gold comes and goes from other screens, videos and draws
    if (!m_isPlayingRandom)
    {
        _showRandomAffordable();
        return;
    }
    const float dt = engine::Time::DeltaTime();
    m_currentRandomTime += dt;
    m_currentRandomChangeTime += dt;
    // Tested before the highlight change, so the final frame never picks anew and the tile lit
    // last is the one unlocked.
    if (m_currentRandomTime >= M_RANDOM_TOTAL_TIME_S)
    {
        // Cleared first: _showRandomAffordable, reached through _onShipUnlocked, leaves the button
        // alone while a draw runs.
        m_isPlayingRandom = false;
        _onShipUnlocked(*m_currRandomItemSelected);
        if (SoundManager* sound = Session().Sound)
            sound->PlaySound(sound->ConfirmRandomShip);
        return;
    }
    if (m_currentRandomChangeTime >= M_CHANGE_EVERY_S)
    {
        if (SoundManager* sound = Session().Sound)
            sound->PlaySound(sound->RandomShip);
        // Subtracting instead of zeroing keeps the remainder, so the pace evens out: frames of
        // 0.03 s change the tile at 0.12, carry 0.02 over and change it again three frames later,
        // at 0.21. A frame makes one change at most, however long it was.
        m_currentRandomChangeTime -= M_CHANGE_EVERY_S;
        if (m_hasHighlight)
            m_currRandomItemSelected->RandomUnselect();
        m_currRandomItemSelected = _pickAvailable();
        m_currRandomItemSelected->RandomSelect();
        m_hasHighlight = true;
    }
}

void ShipShopController::_onShipUnlocked(ShipShopObject& tile)
{
    tile.SetIsUnlocked();
    // Must come before _armRandomButton below, which would otherwise offer another draw after the
    // last ship.
    m_availableShipObjects.erase(
        std::remove(m_availableShipObjects.begin(), m_availableShipObjects.end(), &tile),
        m_availableShipObjects.end());
    m_currRandomItemSelected = nullptr;
    Session().Single<Player>().UnlockShip(tile.Index(), PlayerStore::OrDiscard(Database));
    GiveShipSkin(Session(), tile.Index());
    tile.Reveal();
    _markEquipped();
    _armRandomButton();
}

void ShipShopController::_onSelectShip(int index)
{
    Session().Single<Player>().SelectShip(index, PlayerStore::OrDiscard(Database));
    GiveShipSkin(Session(), index);
    _markEquipped();
    // Does nothing during a draw: the choice counts, but the shop stays open.
    Hide();
}

void ShipShopController::AskAdsForCoins()
{
    if (m_isWaitingForVideo || !Ads)
        return;
    m_isWaitingForVideo = true;
    // Connected before ShowAds, so an answer given within that call is not lost.
    m_videoResult =
        Ads->SignaOnUserEarnedIncentive.Connect(this, &ShipShopController::_onUserEarnedIncentive);
    Ads->ShowAds(AdsConstants::ZONE_ID_REWARDED_VIDEO);
}

void ShipShopController::_onUserEarnedIncentive(bool success)
{
    // One answer per request: from here on, a video result raised for another screen pays nothing
    // in the shop.
    m_videoResult.Disconnect();
    m_isWaitingForVideo = false;
    if (success)
        Session().Single<Player>().PayShopVideoGold(PlayerStore::OrDiscard(Database));
}

void ShipShopController::_playSound(bool popupShow)
{
    if (SoundManager* sound = Session().Sound)
        sound->PlaySound(popupShow ? sound->PopupShow : sound->PopupHide);
}

} // namespace game
