#include "game/ship/SpaceShipController.h"

#include "game/core/GameState.h"

#include "game/audio/SoundManager.h"
#include "game/camera/SimpleSlowSystem.h"
#include "game/session/GameSession.h"
#include "game/ship/SteeringTape.h"
#include "game/ship/TrailRotateManager.h"
#include "game/ship/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace game
{

float SpaceShipController::M_CURRENT_SPEED()
{
    return GameSession::Current().ShipThrust;
}

namespace
{

void stopTurnSound(GameSession& session)
{
    if (session.Sound)
        session.Sound->StopShipTurn();
}

} // namespace

void SpaceShipController::Awake()
{
    m_defaultScale = m_currentScale = m_nextScale = GetTransform().LocalScale();
}

void SpaceShipController::ForceFixedUpdate()
{
    if (Session().Level().State == GameState::GAMEOVER)
    {
        _glideHome();
        return;
    }
    if (Session().Level().State != GameState::PLAYING || m_isStoping)
        return;
    if (VirtualJoystick)
        _steerByJoystick();
    else
        _steerByTouch();
    _animateShadow();
    _wrapAround();
}

void SpaceShipController::Reset()
{
    _switchTrails(false);
    if (SpaceShipRb)
        SpaceShipRb->SetIsKinematic(false);
    m_isTouching = false;
    Speed = Session().ShipThrust;
    SpeedBoost = 1.0f;
    m_xAxis = 0.0f;
    engine::Transform& ship = GetTransform();
    ship.SetPosition(glm::vec3(0.0f));
    ship.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (SpaceShipRb)
    {
        SpaceShipRb->SetVelocity(glm::vec2(0.0f));
        SpaceShipRb->SetAngularVelocity(0.0f);
        SpaceShipRb->WakeUp();
    }
    m_flyingDirection = glm::vec2(0.0f);
    m_repositionTime = 0.0f;
    m_isStoping = false;
    _switchTrails(true);
}

void SpaceShipController::Stop()
{
    m_isStoping = true;
    if (SpaceShipRb)
    {
        SpaceShipRb->Sleep();
        SpaceShipRb->SetIsKinematic(true);
        SpaceShipRb->SetVelocity(glm::vec2(0.0f));
        SpaceShipRb->SetAngularVelocity(0.0f);
    }
    stopTurnSound(Session());
}

void SpaceShipController::ActiveBoostSpeedUp()
{
    SpeedBoost = M_BOOST_SPEED_UP;
    if (TrailManager)
        TrailManager->ForceActive();
}

void SpaceShipController::DeactiveBoostSpeedUp()
{
    SpeedBoost = 1.0f;
    if (TrailManager)
        TrailManager->ForceDeactive();
}

void SpaceShipController::_glideHome()
{
    // A ship that exploded stays where it stopped.
    if (m_isStoping)
        return;
    stopTurnSound(Session());
    if (m_repositionTime > M_REPOSITION_TIME_S)
    {
        Reset();
        return;
    }
    engine::Transform& ship = GetTransform();
    if (m_repositionTime == 0.0f)
    {
        m_currentPos = ship.Position();
        m_currentRotate = ship.Rotation();
    }
    const float t = std::clamp(m_repositionTime / M_REPOSITION_TIME_S, 0.0f, 1.0f);
    ship.SetPosition(glm::mix(m_currentPos, glm::vec3(0.0f), t));
    // Normalised linear interpolation along the shorter way round.
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat from = glm::dot(m_currentRotate, identity) < 0.0f ? -m_currentRotate : m_currentRotate;
    ship.SetRotation(glm::normalize(from * (1.0f - t) + identity * t));
    m_repositionTime += engine::Time::FIXED_STEP;
}

void SpaceShipController::_steerByTouch()
{
    SteeringIntent intent = SteeringIntent::FromTouches(GetScene().Service<engine::Input>(), m_isTouching);
    // A recorded level keeps every step's intent; a level played back takes it from there.
    if (SteeringTape* tape = GetScene().Service<SteeringTape>())
        intent = tape->Pass(intent);
    m_isTouching = intent.Touching;
    _buildTurnRate(intent);
    // The thrust pushes along the nose as it was before this step's turn.
    _thrustForward();
    _rotate(GetTransform(), m_xAxis);
    _clampVelocity();
    _switchTurnSound(intent.Turns());
    _squashForTurn(intent.Side);
    _trailTurn(intent.Side);
}

void SpaceShipController::_buildTurnRate(const SteeringIntent& intent)
{
    // Each step a half is held adds to the rate, up to the limit either way; a finger on
    // neither half keeps it, and letting go of the screen ends the turn at once.
    if (!intent.Touching)
    {
        m_xAxis = 0.0f;
        return;
    }
    float rate = m_xAxis;
    if (intent.Side == SteeringIntent::Turn::RIGHT)
        rate -= TouchRotationSpeed;
    else if (intent.Side == SteeringIntent::Turn::LEFT)
        rate += TouchRotationSpeed;
    m_xAxis = std::clamp(rate, -MaxRotationSpeed, MaxRotationSpeed);
}

void SpaceShipController::_switchTurnSound(bool on)
{
    if (!on)
        stopTurnSound(Session());
    else if (Session().Sound)
        Session().Sound->PlayShipTurn();
}

void SpaceShipController::_squashForTurn(SteeringIntent::Turn side)
{
    // A new squash starts only when a half is first held, or when none is any more.
    const bool turning = side != SteeringIntent::Turn::NONE;
    const bool squashed = m_shadowNextPosition != m_shadowPosition;
    if (turning == squashed)
        return;
    if (!turning)
    {
        _startSquash(M_RETURN_SCALE_TIME, m_shadowPosition, m_defaultScale);
        return;
    }
    // A left turn shifts the shadow right, a right turn left.
    const float shift = side == SteeringIntent::Turn::LEFT ? M_SHADOW_SHIFT : -M_SHADOW_SHIFT;
    _startSquash(M_TURN_SCALE_TIME, glm::vec3(shift, 0.0f, 0.0f),
                 glm::vec3(M_SQUASH * m_defaultScale.x, m_defaultScale.y, m_defaultScale.z));
}

void SpaceShipController::_startSquash(float duration, glm::vec3 shadowPosition, glm::vec3 scale)
{
    // From wherever the last one had got to; _animateShadow plays it.
    m_maxScaleTime = duration;
    m_currentTime = 0.0f;
    m_shadowcurrentPosition =
        SpaceShipShadow ? SpaceShipShadow->GetTransform().LocalPosition() : m_shadowcurrentPosition;
    m_shadowNextPosition = shadowPosition;
    m_currentScale = GetTransform().LocalScale();
    m_nextScale = scale;
}

void SpaceShipController::_trailTurn(SteeringIntent::Turn side)
{
    if (TrailManager)
        TrailManager->Update(side == SteeringIntent::Turn::RIGHT, side == SteeringIntent::Turn::LEFT);
}

void SpaceShipController::_steerByJoystick()
{
    const glm::vec2 input = VirtualJoystick->InputDirection();
    if (input != glm::vec2(0.0f))
        m_flyingDirection = input;
    if (m_flyingDirection == glm::vec2(0.0f) || !SpaceShipRb)
        return;
    const glm::vec3 up = GetTransform().Up();
    const glm::vec3 c = glm::cross(glm::vec3(m_flyingDirection, 0.0f), up);
    // The turn rate is the steering gain times the stick's deflection times the sine of
    // the angle between nose and stick, in radians per second.
    SpaceShipRb->SetAngularVelocity(glm::degrees(-c.z * MaxRotationSpeed));
    SpaceShipRb->SetVelocity(glm::vec2(up) * M_JOYSTICK_SPEED);
}

void SpaceShipController::_animateShadow()
{
    if (m_shadowcurrentPosition == m_shadowNextPosition)
        return;
    m_currentTime += engine::Time::FIXED_STEP;
    const float t = m_maxScaleTime > 0.0f ? std::clamp(m_currentTime / m_maxScaleTime, 0.0f, 1.0f) : 1.0f;
    engine::Transform& ship = GetTransform();
    if (SpaceShipShadow)
        SpaceShipShadow->GetTransform().SetLocalPosition(
            glm::mix(m_shadowcurrentPosition, m_shadowNextPosition, t));
    ship.SetLocalScale(glm::mix(m_currentScale, m_nextScale, t));
    if (m_currentTime >= M_ANIMATION_END_TIME)
    {
        if (SpaceShipShadow)
            SpaceShipShadow->GetTransform().SetLocalPosition(m_shadowNextPosition);
        m_shadowcurrentPosition = m_shadowNextPosition;
        ship.SetLocalScale(m_nextScale);
        m_currentScale = m_nextScale;
    }
}

void SpaceShipController::_wrapAround()
{
    engine::Transform& ship = GetTransform();
    const glm::vec3 position = ship.Position();
    const glm::vec3 min = Session().LevelBounds.Min();
    const glm::vec3 max = Session().LevelBounds.Max();
    // The field is flat: only x and y can leave it.
    if (position.x >= min.x && position.x <= max.x && position.y >= min.y && position.y <= max.y)
        return;
    _switchTrails(false);
    glm::vec3 wrapped = position;
    if (position.x > max.x)
        wrapped.x = min.x;
    else if (position.x < min.x)
        wrapped.x = max.x;
    if (position.y > max.y)
        wrapped.y = min.y;
    else if (position.y < min.y)
        wrapped.y = max.y;
    ship.SetPosition(wrapped);
    _switchTrails(true);
}

void SpaceShipController::_thrustForward()
{
    if (!SpaceShipRb)
        return;
    // The level's thrust, the booster's share of it and the slow motion of a black-hole
    // zone or a pulse. A thrust per second: the body gains amount x step units/s every
    // second, whatever its mass.
    const float slow = Session().SlowSystem ? Session().SlowSystem->Speed() : SimpleSlowSystem::DEFAULT_SPEED;
    const float amount = Speed * SpeedBoost * slow;
    const glm::vec3 force = GetTransform().Up() * (amount * engine::Time::FIXED_STEP * SpaceShipRb->Mass());
    SpaceShipRb->AddForce(glm::vec2(force));
}

void SpaceShipController::_rotate(engine::Transform& t, float amount)
{
    t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(glm::radians(amount), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void SpaceShipController::_clampVelocity()
{
    if (!SpaceShipRb)
        return;
    const glm::vec2 velocity = SpaceShipRb->Velocity();
    SpaceShipRb->SetVelocity(glm::vec2(std::clamp(velocity.x, -MaxVelocty, MaxVelocty),
                                       std::clamp(velocity.y, -MaxVelocty, MaxVelocty)));
}

void SpaceShipController::_switchTrails(bool on)
{
    if (!TrailManager)
        return;
    // The trails are switched off and cleared around a jump, so no line crosses the map.
    if (!on)
    {
        TrailManager->Object().SetActive(false);
        TrailManager->Clear();
    }
    else
    {
        TrailManager->Object().SetActive(true);
    }
}

} // namespace game
