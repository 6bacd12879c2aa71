// Flies the player's ship: each physics step it pushes the ship forward along its nose,
// turns it while a screen half (or the on-screen joystick) is held, clamps its velocity
// and wraps it round at the edge of the map. A squash of the ship and a sideways shift of
// its shadow show the turns. After a won level it glides the ship back to the centre.
// Sits on the ship's root object (the one with the body); the game controller calls
// ForceFixedUpdate once per physics step in every state. Thrust gains Speed x 0.02 units/s
// every second (0.32 per step at 800: the 10 units/s clamp in about 0.65 s); the body's
// drag, left at 0, would slow that. The shadow rests at its parent's origin (an offset
// shadow sits under a holder object); joystick steering turns the body, so its rotation
// must not be frozen.
#pragma once

#include "game/session/SessionComponent.h"

#include "game/pickups/SpeedBoostTarget.h"
#include "game/session/GameSession.h"
#include "game/ship/SteeringIntent.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine
{
class Rigidbody;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace game
{

class TrailRotateManager;
class VirtualJoystick;

class SpaceShipController : public SessionComponent, public SpeedBoostTarget
{
public:
    static constexpr float M_INITIAL_SPEED =
        GameSessionValues::M_INITIAL_SHIP_THRUST; // base thrust of the ship
    // The thrust of this level (the session's ShipThrust, which the level generator sets):
    // the design's name, for tests, of the newest session's.
    static float M_CURRENT_SPEED();
    static constexpr float M_REPOSITION_TIME_S = 2.0f; // seconds of the glide home after a won level

    // One physics step of the ship: glide home while GAMEOVER, else (only while PLAYING and
    // not stopped) steering, thrust, velocity clamp, then the shadow/squash animation and
    // the wrap-around at LevelGenerator::BOUNDS().
    void ForceFixedUpdate();
    // Puts the ship at the centre, unrotated and at rest, with the level's thrust, ready
    // to fly; its trails are cleared.
    void Reset();
    // Freezes the ship where it is (after an explosion) until the next Reset: the body is
    // made kinematic, put to sleep and stilled; the turn sound stops.
    void Stop();
    // The speed-up booster: thrust x 1.3 and both trails held at full length, then back.
    void ActiveBoostSpeedUp() override;
    void DeactiveBoostSpeedUp() override;

    // Read access for the game and tests.
    float XAxis() const { return m_xAxis; } // current turn rate, degrees per step, + turns left
    bool IsTouching() const { return m_isTouching; }
    bool IsStoping() const { return m_isStoping; }

    // Scene settings.
    engine::Rigidbody* SpaceShipRb = nullptr;          // the ship's body
    engine::SpriteRenderer* SpaceShipShadow = nullptr; // the shadow, a child whose local position is animated
    float Speed = 0.0f;               // thrust (see above); M_CURRENT_SPEED at Reset, +10 per box picked up
    float SpeedBoost = 1.0f;          // thrust multiplier; 1.3 during the speed-up booster
    float MaxVelocty = 10.0f;         // limit of each velocity component, units per second
    float TouchRotationSpeed = 0.15f; // growth of the turn rate per step while a half is held, degrees
    float MaxRotationSpeed = 5.0f;    // turn rate limit, degrees per step (touch); steering gain (joystick)
    game::VirtualJoystick* VirtualJoystick = nullptr; // when set, steering follows the joystick
    TrailRotateManager* TrailManager = nullptr;       // the two side trails

    void Awake() override;

private:
    static constexpr float M_TURN_SCALE_TIME = 0.5f;    // seconds of the squash into a turn
    static constexpr float M_RETURN_SCALE_TIME = 0.1f;  // seconds of the return to rest
    static constexpr float M_ANIMATION_END_TIME = 1.0f; // the squash animation is settled after this
    static constexpr float M_SHADOW_SHIFT = 0.15f;      // sideways shadow shift while turning, local units
    static constexpr float M_SQUASH = 0.9f;             // x scale while turning, of the rest scale
    static constexpr float M_BOOST_SPEED_UP = 1.3f;     // thrust multiplier of the speed-up booster
    static constexpr float M_JOYSTICK_SPEED = 10.0f; // fixed flying speed in joystick mode, units per second

    void _glideHome();
    void _steerByTouch();
    void _steerByJoystick();
    void _buildTurnRate(const SteeringIntent& intent);
    void _switchTurnSound(bool on);
    void _squashForTurn(SteeringIntent::Turn side);
    void _startSquash(float duration, glm::vec3 shadowPosition, glm::vec3 scale);
    void _trailTurn(SteeringIntent::Turn side);
    void _animateShadow();
    void _wrapAround();
    void _thrustForward();
    void _rotate(engine::Transform& t, float amount);
    void _clampVelocity();
    void _switchTrails(bool on);

    float m_xAxis = 0.0f;
    bool m_isTouching = false;
    bool m_isStoping = true;
    glm::vec2 m_flyingDirection{0.0f, 1.0f};
    glm::vec3 m_nextScale{1.0f};
    glm::vec3 m_currentScale{1.0f};
    glm::vec3 m_defaultScale{1.0f};
    float m_currentTime = 0.0f;
    glm::vec3 m_currentPos{1.0f};
    glm::quat m_currentRotate{1.0f, 0.0f, 0.0f, 0.0f};
    float m_repositionTime = 0.0f;
    float m_maxScaleTime = 0.0f;
    glm::vec3 m_shadowPosition{0.0f};
    glm::vec3 m_shadowcurrentPosition{0.0f};
    glm::vec3 m_shadowNextPosition{0.0f};
};

} // namespace game
