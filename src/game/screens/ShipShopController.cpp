#include "game/screens/ShipShopController.h"

#include "game/audio/SoundManager.h"
#include "game/profile/GameConstants.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerStore.h"
#include "game/screens/ShipShopObject.h"
#include "game/services/AdsConstants.h"
#include "game/services/AdsManager.h"
#include "game/services/GameServices.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"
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
    Object().SetOperation("IsHidden", [this] { IsHidden(); });
    _set(TxtTitle, GameServices::Localise(LocaliseConstants::UNLOCK_RANDOM_SHIP));
    if (BtnAds)
        m_adsClick = BtnAds->SignalClick.Connect(this, &ShipShopController::AskAdsForCoins);
}

void ShipShopController::OnDestroy()
{
    m_tiles.DisconnectAll();
    m_randomClick.Disconnect();
    m_adsClick.Disconnect();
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
    if (m_isPlayingRandom || m_isHidden || !m_isShowed)
        return;
    if (Animator)
        Animator->Play("Hide");
    if (ShipShopOut)
        ShipShopOut->SetActive(false);
    m_isHidden = true;
    _playSound(false);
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
    const std::vector<int> unlocked = Player::Instance().GetAllUnlockedShips();
    _set(TxtMoreGold, StringFormatUtil::ToUpper(GameServices::Localise(LocaliseConstants::MORE_GOLD)));
    _set(TxtRandom,
         StringFormatUtil::ToUpper(GameServices::Localise(LocaliseConstants::POPUPSHIP_UNLOCK_RANDOM)));
    _set(TxtAds, StringFormatUtil::ToUpper(GameServices::Localise(LocaliseConstants::POPUPSHIP_WATCH_AD)));
    _set(TxtGoldWithAds,
         StringFormatUtil::FormatInteger(GameConstants::HOME_COINS_FROM_REWARDED_VIDEO, 0) + M_GOLD_ICON);

    const std::vector<std::string>* skins =
        GameServices::Instance() ? &GameServices::Instance()->AllShipSprites : nullptr;
    m_availableShipObjects.clear();
    m_tiles.DisconnectAll();
    for (std::size_t i = 0; i < AllShipObjects.size(); ++i)
    {
        ShipShopObject* tile = AllShipObjects[i];
        const int index = static_cast<int>(i);
        const bool isUnlocked = std::find(unlocked.begin(), unlocked.end(), index) != unlocked.end();
        const std::string picture = skins && i < skins->size() ? (*skins)[i] : std::string();
        m_tiles.Add(tile->SignalSelect.Connect(this, &ShipShopController::_onSelectShip));
        tile->Init(index, isUnlocked, picture);
        if (!isUnlocked)
            m_availableShipObjects.push_back(tile);
    }
    _armRandomButton();
}

void ShipShopController::_armRandomButton()
{
    if (IsEverythingUnlocked())
    {
        // Nothing left to draw: no price, no press, no gold taken.
        _set(TxtRandom,
             StringFormatUtil::ToUpper(GameServices::Localise(LocaliseConstants::POPUPSHIP_ALL_OWNED)));
        _set(TxtRandomPrice, "");
        m_randomClick.Disconnect();
        if (BtnRandom)
            BtnRandom->Interactable = false;
        return;
    }
    _set(TxtRandomPrice,
         StringFormatUtil::FormatInteger(Player::Instance().RandomShipPrice(), 0) + M_GOLD_ICON);
    if (BtnRandom)
    {
        m_randomClick = BtnRandom->SignalClick.Connect(this, &ShipShopController::_onPlayRandom);
        BtnRandom->Interactable = true;
    }
}

void ShipShopController::_onPlayRandom()
{
    if (m_isPlayingRandom || IsEverythingUnlocked())
        return;
    if (!Player::Instance().CanAfford(Player::Instance().RandomShipPrice()))
        return;
    if (BtnRandom)
        BtnRandom->Interactable = false;
    m_currentRandomTime = 0.0f;
    m_currentRandomChangeTime = 0.0f;
    m_currRandomItemSelected = _pickAvailable();
    m_hasHighlight = false;
    m_isPlayingRandom = true;
    Player::Instance().PayRandomShip(); // the home counter drops at once; written when the draw ends
}

ShipShopObject* ShipShopController::_pickAvailable() const
{
    const int count = static_cast<int>(m_availableShipObjects.size());
    return m_availableShipObjects[static_cast<std::size_t>(engine::Random::Range(0, count))];
}

void ShipShopController::Update()
{
    if (!m_isPlayingRandom)
        return;
    const float dt = engine::Time::DeltaTime();
    m_currentRandomTime += dt;
    m_currentRandomChangeTime += dt;
    if (m_currentRandomTime >= M_RANDOM_TOTAL_TIME_S)
    {
        m_isPlayingRandom = false;
        _onShipUnlocked(*m_currRandomItemSelected);
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlaySound(sound->ConfirmRandomShip);
        return;
    }
    if (m_currentRandomChangeTime >= M_CHANGE_EVERY_S)
    {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlaySound(sound->RandomShip);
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
    m_availableShipObjects.erase(
        std::remove(m_availableShipObjects.begin(), m_availableShipObjects.end(), &tile),
        m_availableShipObjects.end());
    m_currRandomItemSelected = nullptr;
    Player::Instance().UnlockShip(tile.Index(), PlayerStore::OrDiscard(Database));
    _giveShipSkin(tile.Index());
    _armRandomButton();
}

void ShipShopController::_onSelectShip(int index)
{
    Player::Instance().SelectShip(index, PlayerStore::OrDiscard(Database));
    _giveShipSkin(index);
    Hide();
}

void ShipShopController::_giveShipSkin(int index) const
{
    SpaceShipBase* ship = GameSession::Current().SpaceShip;
    const GameServices* services = GameServices::Instance();
    if (ship && services && index >= 0 && index < static_cast<int>(services->AllShipSprites.size()))
        ship->ChangeShipSprite(services->AllShipSprites[static_cast<std::size_t>(index)]);
}

void ShipShopController::AskAdsForCoins()
{
    if (m_isWaitingForVideo || !Ads)
        return;
    m_isWaitingForVideo = true;
    m_videoResult =
        Ads->SignaOnUserEarnedIncentive.Connect(this, &ShipShopController::_onUserEarnedIncentive);
    Ads->ShowAds(AdsConstants::ZONE_ID_REWARDED_VIDEO);
}

void ShipShopController::_onUserEarnedIncentive(bool success)
{
    m_videoResult.Disconnect();
    m_isWaitingForVideo = false;
    if (success)
        Player::Instance().PayShopVideoGold(PlayerStore::OrDiscard(Database));
}

void ShipShopController::_playSound(bool popupShow)
{
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySound(popupShow ? sound->PopupShow : sound->PopupHide);
}

} // namespace game
