// A homing missile. The level generator makes every missile of a level up front, dormant
// and hidden, and hands each the level's speed factor; the missile spawner places one
// off screen and launches it. In flight it keeps a constant speed along its nose and turns
// the nose towards the player's ship, no faster than its turn rate. It blows up on the
// ship, its shield, the pulse, the tower, a planet or rock core, a pirate or another
// missile, and when the level ends; it is then dormant again, ready for another launch.
#pragma once

#include "game/session/SessionComponent.h"

#include "game/opponents/MissileTypeEnum.h"

namespace engine
{
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace engine

namespace game
{

class MissileControllerV2 : public SessionComponent
{
public:
    // World units: an explosion closer than this to the player's ship is heard.
    static constexpr float M_MIN_DIST = 24.0f;

    // Template settings.
    MissileTypeEnum MissileType = MissileTypeEnum::MISSILE_TYPE_1;
    engine::ParticleSystem* MotorFX = nullptr; // the exhaust, restarted at each launch
    float MinMovingSpeed = 15.0f;              // ends of the launch speed draw, units per second,
    float MaxMovingSpeed = 12.0f;              // in either order, before the level's factor
    float MinRotatingSpeed = 20.0f;            // ends of the steering gain draw
    float MaxRotatingSpeed = 30.0f;
    float MaxTurnRate = 90.0f; // degrees per second the nose can turn at most

    // Called once right after the missile is made, with the level's missile speed in
    // percent of the missile's own speed (100 = unchanged).
    void PreInit(float difficultySpeed);
    // Launch from where the caller placed it: draws its speed and steering, shows it and
    // restarts the exhaust.
    void Init();
    // One physics step of flight, called by the game controller for every missile of the
    // level while playing; a dormant or exploded missile does nothing.
    void UpdateMovement();

    // A black hole's pull took hold: the engine stops, only the pull moves it.
    void EnterOnBlackHole();
    // It got out: speed and steering are drawn again as at launch.
    void ExitBlackHole();
    // It reached a black hole's centre.
    void DeadOnBlackHole();

    // Dormant (waiting in the level's pool) or exploded; every missile starts dormant.
    bool IsDead() const { return m_isDead; }
    // An off-screen marker follows this missile: set by the markers when they attach one
    // and cleared by them when they take it back after the explosion.
    bool HasMarker() const { return m_hasMarker; }
    void SetHasMarker(bool hasMarker) { m_hasMarker = hasMarker; }

    // Read access for tests: the speed factor set by PreInit (percent / 100, 1 before it)
    // and the flight's current speed and steering gain.
    float DifficultySpeed() const { return m_difficultySpeed; }
    float MovingSpeed() const { return m_movingSpeed; }
    float RotatingSpeed() const { return m_rotatingSpeed; }

    void Awake() override;
    // Every missile in flight blows up once the level is over.
    void Update() override;
    void OnTriggerEnter(engine::GameObject& other) override;

private:
    // Share of its drift a missile keeps each physics step inside a black hole: from full
    // speed it is down to a crawl within a third of a second, well inside the hole.
    static constexpr float M_BLACK_HOLE_DRIFT_KEPT = 0.92f;

    void _drawFlight();
    void _explose();
    engine::Rigidbody* _rigid();

    engine::Rigidbody* rigid = nullptr;
    float m_movingSpeed = 0.0f;
    float m_rotatingSpeed = 0.0f;
    bool m_isDead = true;
    bool m_hasMarker = false;
    bool m_inBlackHole = false; // engine off: the velocity is left to the pull
    float m_difficultySpeed = 1.0f;
};

} // namespace game
