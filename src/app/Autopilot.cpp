#include "app/Autopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameManager.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/opponents/SimpleAgentScript.h"
#include "game/pickups/Collectible.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/world/LevelGenerator.h"

#include <cmath>
#include <limits>

namespace app
{

// The game's own names read as they do in the game's code.
using namespace game;

void Autopilot::Steer(engine::Input& input)
{
    GameManager* manager = GameManager::Instance();
    SpaceShipBase* ship = GameManager::SPACESHIP();
    if (!manager || !ship)
        return;

    if (GameManager::STATE() != GameState::PLAYING)
    {
        // The screens between levels are the route pilot's; the tutorial, the briefing and
        // a development start's level end wait for a tap.
        _hold(input, Hold::NONE);
        if (!m_tapDown && m_route.Steer(input))
            return;
        _tap(input);
        return;
    }
    if (m_tapDown)
        _tap(input); // finish a tap begun before play started
    if (ship->IsDead())
    {
        _hold(input, Hold::NONE);
        return;
    }

    const engine::Transform& transform = ship->GetTransform();
    const glm::vec2 position(transform.Position());
    glm::vec2 heading;
    if (!_desiredHeading(position, heading))
    {
        _hold(input, Hold::NONE);
        return;
    }
    const glm::vec2 nose(transform.Up());
    // Positive: the heading lies anticlockwise of the nose, so the ship must turn left.
    const float angle =
        glm::degrees(std::atan2(nose.x * heading.y - nose.y * heading.x, glm::dot(nose, heading)));
    Hold hold = angle > M_DEAD_ZONE_DEG ? Hold::LEFT : angle < -M_DEAD_ZONE_DEG ? Hold::RIGHT : Hold::NONE;
    if (hold != Hold::NONE && _insideTurn(position, nose, hold == Hold::LEFT))
        hold = Hold::NONE; // turning now would only circle the goal: open the distance first
    _hold(input, hold);    // lifting stops the turn at once
}

bool Autopilot::_desiredHeading(glm::vec2 ship, glm::vec2& heading)
{
    GameManager& manager = *GameManager::Instance();
    LevelGenerator* generator = manager.LevelGenerator;
    if (!generator)
        return false;

    // The live box, and the tower when carrying: go where the next useful event is.
    const Collectible* box = nullptr;
    for (const Collectible* collectible : generator->AllCollectible())
        if (collectible && collectible->Object().ActiveInHierarchy() &&
            collectible->Type == LevelObjectTypeEnum::COLLECTIBLE)
            box = collectible;
    const int carried = manager.CurrentItemsOnBoard();
    const bool enoughToWin = manager.NumCollected() + carried >= manager.CurrentGoal();
    glm::vec2 toTarget(0.0f);
    bool hasTarget = false;
    if (carried > 0 && manager.TourControlTransform)
    {
        toTarget = _wrappedDelta(ship, glm::vec2(manager.TourControlTransform->Position()));
        hasTarget = true;
    }
    if (box && !enoughToWin)
    {
        const glm::vec2 toBox = _wrappedDelta(ship, glm::vec2(box->GetTransform().Position()));
        if (!hasTarget || glm::length(toBox) < glm::length(toTarget))
            toTarget = toBox;
        hasTarget = true;
    }
    if (!hasTarget)
    {
        m_goal = ship;
        return false;
    }
    m_goal = ship + toTarget;

    // Threats close by push the heading away from them, the closer the harder.
    glm::vec2 push(0.0f);
    auto repel = [&](glm::vec2 threat) {
        const glm::vec2 away = -_wrappedDelta(ship, threat);
        const float distance = glm::length(away);
        if (distance > 1e-3f && distance < M_THREAT_RADIUS)
            push += away / distance * (M_THREAT_RADIUS - distance) / M_THREAT_RADIUS * 2.0f;
    };
    for (const MissileControllerV2* missile : generator->AllMissiles())
        if (missile && missile->Object().ActiveInHierarchy())
            repel(glm::vec2(missile->GetTransform().Position()));
    for (const SimpleAgentScript* pirate : generator->AllPirates())
        if (pirate && pirate->Object().ActiveInHierarchy())
            repel(glm::vec2(pirate->GetTransform().Position()));

    // The ship slides: thrust along the nose changes its velocity, not its course. Aim the
    // nose at the change of velocity that would carry it straight at the goal.
    glm::vec2 wanted = glm::normalize(toTarget) + push;
    if (glm::length(wanted) < 1e-4f)
        wanted = glm::normalize(toTarget);
    wanted = glm::normalize(wanted);
    heading = wanted;
    const SpaceShipController* controller = GameManager::SPACESHIP()->SpaceShipController;
    if (controller && controller->SpaceShipRb)
    {
        const glm::vec2 correction = wanted * controller->MaxVelocty - controller->SpaceShipRb->Velocity();
        if (glm::length(correction) > 1e-3f)
            heading = glm::normalize(correction);
    }
    return true;
}

bool Autopilot::_insideTurn(glm::vec2 ship, glm::vec2 nose, bool left) const
{
    const SpaceShipController* controller = GameManager::SPACESHIP()->SpaceShipController;
    if (!controller)
        return false;
    // The tightest circle the ship can fly: its top speed over its top turn rate.
    const float speed = controller->MaxVelocty;
    const float turnRate = glm::radians(controller->MaxRotationSpeed) / engine::Time::FIXED_STEP;
    const float radius = speed / turnRate * M_TURN_CIRCLE_MARGIN;
    const glm::vec2 side = left ? glm::vec2(-nose.y, nose.x) : glm::vec2(nose.y, -nose.x);
    const glm::vec2 centre = ship + side * radius;
    return glm::length(_wrappedDelta(centre, m_goal)) < radius;
}

glm::vec2 Autopilot::_wrappedDelta(glm::vec2 from, glm::vec2 to)
{
    glm::vec2 delta = to - from;
    const glm::vec3 size = GameSession::Current().LevelBounds.Size();
    for (int axis = 0; axis < 2; ++axis)
        if (size[axis] > 0 && std::abs(delta[axis]) > size[axis] * 0.5f)
            delta[axis] -= std::copysign(size[axis], delta[axis]);
    return delta;
}

void Autopilot::_hold(engine::Input& input, Hold hold)
{
    if (hold == m_hold)
        return;
    const glm::vec2 screen(input.ScreenSize());
    const glm::vec2 place(hold == Hold::RIGHT ? screen.x * 0.75f : screen.x * 0.25f, screen.y * 0.5f);
    if (hold == Hold::NONE)
        input.InjectTouch(M_FINGER_ID, place, engine::TouchPhase::ENDED);
    else if (m_hold == Hold::NONE)
        input.InjectTouch(M_FINGER_ID, place, engine::TouchPhase::BEGAN);
    else
        input.InjectTouch(M_FINGER_ID, place, engine::TouchPhase::MOVED);
    m_hold = hold;
}

void Autopilot::_tap(engine::Input& input)
{
    const glm::vec2 centre = glm::vec2(input.ScreenSize()) * 0.5f;
    if (m_tapDown)
    {
        input.InjectTouch(M_FINGER_ID, centre, engine::TouchPhase::ENDED);
        m_tapDown = false;
        m_framesSinceTap = 0;
        return;
    }
    if (++m_framesSinceTap < M_TAP_INTERVAL_FRAMES)
        return;
    input.InjectTouch(M_FINGER_ID, centre, engine::TouchPhase::BEGAN);
    m_tapDown = true;
}

} // namespace app
