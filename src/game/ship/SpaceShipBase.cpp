#include "game/ship/SpaceShipBase.h"

#include "game/core/CollisionKeys.h"

#include "game/audio/SoundManager.h"
#include "game/camera/CameraShake.h"
#include "game/camera/SimpleSlowSystem.h"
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
    // A missile's body is deadly too, but the shield stops missiles: the missile rule alone
    // decides for them.
    const bool missile = CollisionKeys::Names(name, CollisionKeys::MISSILE);
    if (CollisionKeys::Names(name, CollisionKeys::DEADLY) && !missile)
        Explose(_causeOf(name));
    if (missile &&
        !(BoosterEffectManager && BoosterEffectManager->IsBoosterActive(LevelObjectTypeEnum::BOOSTER_SHIELD)))
        Explose(DeathCause::MISSILE);
    if (CollisionKeys::Names(name, CollisionKeys::TOWER))
        SignalSaveBoxes.Raise();
    if (CollisionKeys::Names(name, CollisionKeys::COLLECTIBLE))
    {
        SignalGetCollectible.Raise(other.GetComponent<Collectible>());
        if (SpaceShipController)
            SpaceShipController->Speed += M_PICKUP_THRUST;
    }
}

DeathCause SpaceShipBase::_causeOf(const std::string& name)
{
    if (CollisionKeys::Names(name, CollisionKeys::MISSILE))
        return DeathCause::MISSILE;
    if (CollisionKeys::Names(name, CollisionKeys::PIRATE))
        return DeathCause::PIRATE;
    return DeathCause::PLANET;
}

void SpaceShipBase::Explose(DeathCause cause)
{
    if (m_isDead)
        return;
    m_deathCause = cause;
    DeviceVibration::Vibrate();
    if (Session().Sound && !Session().Sound->Explosions.empty())
        Session().Sound->PlaySound(Session().Sound->Explose(), true, 1.0f);
    if (SpaceShipController)
        SpaceShipController->Stop();
    if (FxSpawnServices* explosions = Session().Explosions)
        explosions->PlayAt(glm::vec2(GetTransform().Position()));
    if (CameraShake* shake = Session().Shake)
        shake->Kick(M_DEATH_SHAKE_UNITS, M_DEATH_SHAKE_S);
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
    Explose(DeathCause::BLACK_HOLE);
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
    // A black hole may have shrunk the pictures on the ship's way in.
    for (engine::SpriteRenderer* sprite : {SpaceShipSprite, SpaceShipShadowSprite})
        if (sprite)
            sprite->GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (SpaceShipSprite)
        SpaceShipSprite->Object().SetActive(true);
    if (SpaceShipController)
        SpaceShipController->Reset();
    // Nothing of the last run carries on: no bubble, pulse or forced trail into the next.
    if (BoosterEffectManager)
    {
        BoosterEffectManager->DeactiveAll();
        BoosterEffectManager->Clear();
    }
    // Nor the slow-down of a black hole or planet zone the ship died in: the field it was
    // in is gone or left behind, and will not say so.
    if (SimpleSlowSystem* slow = Session().SlowSystem)
        slow->SetSpeed(SimpleSlowSystem::DEFAULT_SPEED);
    m_deathCause = DeathCause::NONE;
    if (MotorFx)
        MotorFx->SetActive(true);
    m_isDead = false;
}

} // namespace game
