// The body of a ship, the player's or a pirate's: decides what its contacts do (by the
// names of the objects touched), makes it explode, and tells its owner through signals.
// Sits on the object that carries the ship's trigger collider, so that it hears the
// contacts. Dead from creation until the first Reset.
#pragma once

#include "game/session/SessionComponent.h"

#include "engine/core/Signal.h"
#include "game/core/DeathCause.h"
#include "game/core/LevelObjectTypeEnum.h"

#include <string>

namespace engine
{
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace game
{

class BoosterEffectManager;
class Collectible;
class SpaceShipController;

class SpaceShipBase : public SessionComponent
{
public:
    // Raised once when the ship explodes.
    engine::Signal<SpaceShipBase> SignalIsDead;
    // Raised every time the ship touches the control tower, with or without boxes on board.
    engine::Signal<SpaceShipBase> SignalSaveBoxes;
    // Raised every time the ship touches a box or booster pickup, with that pickup.
    engine::Signal<SpaceShipBase, Collectible*> SignalGetCollectible;

    // Scene settings. The controller, booster manager and flame are the player's only;
    // without them their part of every operation is skipped.
    engine::SpriteRenderer* SpaceShipSprite = nullptr;       // the ship's picture; its object hides when dead
    engine::SpriteRenderer* SpaceShipShadowSprite = nullptr; // the same picture drawn in black
    game::SpaceShipController* SpaceShipController = nullptr;
    game::BoosterEffectManager* BoosterEffectManager = nullptr;
    engine::GameObject* MotorFx = nullptr; // the engine flame, hidden while dead

    // Contact rules, in order, each on its own: "DestCollider" explodes; "Missile" explodes
    // unless the shield runs; "TourControl" raises SignalSaveBoxes; "Collectible" raises
    // SignalGetCollectible and adds 10 to the controller's thrust.
    void OnTriggerEnter(engine::GameObject& other) override;

    // Makes the ship explode: vibration, sound, stop, explosion effect at the ship (z = 0),
    // picture and flame hidden, boosters switched off, SignalIsDead. A dead ship ignores it.
    // The cause is kept for the level's outcome (see GetDeathCause).
    void Explose(DeathCause cause = DeathCause::NONE);
    // A black hole has swallowed the ship: it stops first (no glide home), then explodes.
    void DeadOnBlackHole();
    // Starts a booster of this kind on the ship's booster manager, when it has one.
    void ActiveBooster(LevelObjectTypeEnum type);
    // Shows this skin (art path under resources/art) on the ship and its black shadow.
    void ChangeShipSprite(const std::string& sprite);
    // Brings a dead or new ship back: picture and flame shown at full size, controller
    // reset, every running booster switched off and forgotten, normal speed, alive.
    void Reset();

    bool IsDead() const { return m_isDead; }
    // What destroyed the ship last; NONE while it lives.
    DeathCause GetDeathCause() const { return m_deathCause; }

private:
    static constexpr float M_PICKUP_THRUST = 10.0f;    // thrust gained with every pickup
    static constexpr float M_DEATH_SHAKE_UNITS = 0.9f; // the camera's kick when the ship blows up
    static constexpr float M_DEATH_SHAKE_S = 0.6f;

    // What a deadly contact is: a missile's or pirate's own collider, else a planet's or
    // rock's core.
    static DeathCause _causeOf(const std::string& name);

    bool m_isDead = true;
    DeathCause m_deathCause = DeathCause::NONE;
};

} // namespace game
