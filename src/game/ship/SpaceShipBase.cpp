#include "game/ship/SpaceShipBase.h"

#include "game/audio/SoundManager.h"
#include "game/effects/FxSpawnServices.h"
#include "game/pickups/BoosterEffectManager.h"
#include "game/pickups/Collectible.h"
#include "game/session/GameSession.h"
#include "game/ship/DeviceVibration.h"
#include "game/ship/SpaceShipController.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game
{

void SpaceShipBase::OnTriggerEnter(engine::GameObject& other)
{
    // Each rule on its own, in this order: one contact may fire several.
    const std::string& name = other.Name();
    if (name.find("DestCollider") != std::string::npos)
        Explose();
    if (name.find("Missile") != std::string::npos &&
        !(BoosterEffectManager && BoosterEffectManager->IsBoosterActive(LevelObjectTypeEnum::BOOSTER_SHIELD)))
        Explose();
    if (name.find("TourControl") != std::string::npos)
        SignalSaveBoxes.Raise();
    if (name.find("Collectible") != std::string::npos)
    {
        SignalGetCollectible.Raise(other.GetComponent<Collectible>());
        if (SpaceShipController)
            SpaceShipController->Speed += M_PICKUP_THRUST;
    }
}

void SpaceShipBase::Explose()
{
    if (m_isDead)
        return;
    DeviceVibration::Vibrate();
    if (SoundManager::Instance() && !SoundManager::Instance()->Explosions.empty())
        SoundManager::Instance()->PlaySound(SoundManager::Instance()->Explose(), true, 1.0f);
    if (SpaceShipController)
        SpaceShipController->Stop();
    if (FxSpawnServices* explosions = GameSession::Current().Explosions)
        explosions->PlayAt(glm::vec2(GetTransform().Position()));
    if (SpaceShipSprite)
        SpaceShipSprite->Object().SetActive(false);
    m_isDead = true;
    if (MotorFx)
        MotorFx->SetActive(false);
    if (BoosterEffectManager)
        BoosterEffectManager->DeactiveAll();
    SignalIsDead.Raise();
}

void SpaceShipBase::DeadOnBlackHole()
{
    if (SpaceShipController)
        SpaceShipController->Stop();
    Explose();
}

void SpaceShipBase::ActiveBooster(LevelObjectTypeEnum type)
{
    if (BoosterEffectManager)
        BoosterEffectManager->ActiveBooster(type);
}

void SpaceShipBase::ChangeShipSprite(const std::string& sprite)
{
    if (SpaceShipSprite)
        SpaceShipSprite->Art = sprite;
    if (SpaceShipShadowSprite)
    {
        SpaceShipShadowSprite->Art = sprite;
        SpaceShipShadowSprite->Color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void SpaceShipBase::Reset()
{
    if (SpaceShipSprite)
        SpaceShipSprite->Object().SetActive(true);
    if (SpaceShipController)
        SpaceShipController->Reset();
    if (BoosterEffectManager)
        BoosterEffectManager->Clear();
    if (MotorFx)
        MotorFx->SetActive(true);
    m_isDead = false;
}

} // namespace game
