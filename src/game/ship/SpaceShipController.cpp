#include "game/ship/SpaceShipController.h"

#include "game/audio/SoundManager.h"
#include "game/camera/SimpleSlowSystem.h"
#include "game/session/GameSession.h"
#include "game/ship/TrailRotateManager.h"
#include "game/ship/VirtualJoystick.h"
#include "game/world/LevelGenerator.h"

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

void stopTurnSound()
{
    if (SoundManager::Instance())
        SoundManager::Instance()->StopShipTurn();
}

} // namespace

void SpaceShipController::Awake()
{
    m_defaultScale = m_currentScale = m_nextScale = GetTransform().LocalScale();
}

void SpaceShipController::ForceFixedUpdate()
{
    if (GameSession::Current().State == GameState::GAMEOVER)
    {
        _glideHome();
        return;
    }
    if (GameSession::Current().State != GameState::PLAYING || m_isStoping)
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
    Speed = M_CURRENT_SPEED();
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
    stopTurnSound();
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
    stopTurnSound();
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
    bool right = false;
    bool left = false;
    const engine::Input* input = GetScene().Service<engine::Input>();
    const int touchCount = input ? input->TouchCount() : 0;
    if (touchCount == 1)
    {
        const engine::Touch& touch = input->GetTouch(0);
        switch (touch.Phase)
        {
        case engine::TouchPhase::BEGAN:
            m_isTouching = true;
            break;
        case engine::TouchPhase::ENDED:
            m_isTouching = false;
            break;
        // A frame may pass without a physics step, and its press is then never seen as
        // begun: a finger resting on the screen is a touch in progress all the same.
        case engine::TouchPhase::MOVED:
        case engine::TouchPhase::STATIONARY:
            m_isTouching = true;
            break;
        case engine::TouchPhase::CANCELLED:
            break;
        }
        if (m_isTouching)
        {
            const float middle = static_cast<float>(input->ScreenSize().x) * 0.5f;
            right = touch.Position.x > middle;
            if (!right)
                left = touch.Position.x < middle;
        }
    }
    else if (touchCount == 0)
    {
        // Likewise a lift in a frame without a physics step: with no finger on the screen
        // nothing is held, so the ship cannot keep turning on its own.
        m_isTouching = false;
    }

    if (m_isTouching)
    {
        float rate = m_xAxis;
        if (right)
            rate -= TouchRotationSpeed;
        else if (left)
            rate += TouchRotationSpeed;
        m_xAxis = std::clamp(rate, -MaxRotationSpeed, MaxRotationSpeed);
    }
    else
    {
        m_xAxis = 0.0f;
    }

    const float slow = SimpleSlowSystem::Instance() ? SimpleSlowSystem::Instance()->Speed()
                                                    : SimpleSlowSystem::DEFAULT_SPEED;
    _thrustForward(Speed * SpeedBoost * slow);
    engine::Transform& ship = GetTransform();
    _rotate(ship, m_xAxis);
    _clampVelocity();

    const glm::vec3 shadowPosition =
        SpaceShipShadow ? SpaceShipShadow->GetTransform().LocalPosition() : m_shadowcurrentPosition;
    if (right || left)
    {
        if (SoundManager::Instance())
            SoundManager::Instance()->PlayShipTurn();
        if (m_shadowNextPosition == m_shadowPosition)
        {
            m_maxScaleTime = M_TURN_SCALE_TIME;
            m_currentTime = 0.0f;
            m_shadowcurrentPosition = shadowPosition;
            m_shadowNextPosition = glm::vec3(left ? M_SHADOW_SHIFT : -M_SHADOW_SHIFT, 0.0f, 0.0f);
            m_currentScale = ship.LocalScale();
            m_nextScale = glm::vec3(M_SQUASH * m_defaultScale.x, m_defaultScale.y, m_defaultScale.z);
        }
    }
    else
    {
        stopTurnSound();
        if (m_shadowNextPosition != m_shadowPosition)
        {
            m_maxScaleTime = M_RETURN_SCALE_TIME;
            m_currentTime = 0.0f;
            m_shadowcurrentPosition = shadowPosition;
            m_shadowNextPosition = m_shadowPosition;
            m_nextScale = m_defaultScale;
            m_currentScale = ship.LocalScale();
        }
    }
    if (TrailManager)
        TrailManager->Update(right, left);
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
    const glm::vec3 min = GameSession::Current().LevelBounds.Min();
    const glm::vec3 max = GameSession::Current().LevelBounds.Max();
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

void SpaceShipController::_thrustForward(float amount)
{
    if (!SpaceShipRb)
        return;
    // A thrust per second: the body gains amount x step units/s every second, whatever
    // its mass.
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
