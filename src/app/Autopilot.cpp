/*
 * Plays the game by injecting touches with a single finger, as a player would. During play, each
 * Steer call picks a goal, has the flight planner choose a turn towards it and holds the finger on
 * the matching side of the screen. Outside play it lets the route pilot act, or else taps the
 * centre at intervals. Holding and tapping share the finger id, so one has to be lifted before the
 * other begins; Steer's order of calls sees to that.
 */
#include "app/Autopilot.h"

#include "game/core/GameState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/SimpleSlowSystem.h"
#include "game/flow/GameManager.h"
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
    GameManager* manager = m_session.Manager;
    SpaceShipBase* ship = m_session.SpaceShip;
    if (!manager || !ship)
        return;

    if (m_session.Level().State != GameState::PLAYING)
    {
        // The screens between levels are the route pilot's; the tutorial, the briefing and
        // a development start's level end wait for a tap.
        _hold(input, Hold::NONE);
        // While a tap is down the route pilot is not asked, so the finger is lifted by _tap before
        // anything else uses the input.
        if (!m_tapDown && m_route.Steer(input))
            return;
        _tap(input);
        return;
    }
    // Has to come before the _hold below: both use the same finger, and the tap's late ENDED would
    // otherwise lift a hold that had just begun.
    if (m_tapDown)
        _tap(input); // finish a tap begun before play started
    if (ship->IsDead())
    {
        _hold(input, Hold::NONE);
        return;
    }

    const engine::Transform& transform = ship->GetTransform();
    const glm::vec2 position(transform.Position());
    glm::vec2 toGoal;
    // toGoal is set only when this returns true; without a goal the finger is lifted and the ship
    // flies straight on.
    if (!_goalDelta(position, toGoal))
    {
        _hold(input, Hold::NONE);
        return;
    }
    const FlightPlanner::Turn turn = m_planner.Choose(_shipState(*ship), toGoal);
    _hold(input, turn == FlightPlanner::Turn::LEFT    ? Hold::LEFT
                 : turn == FlightPlanner::Turn::RIGHT ? Hold::RIGHT
                                                      : Hold::NONE); // lifting stops the turn at once
}

FlightPlanner::Ship Autopilot::_shipState(const SpaceShipBase& ship) const
{
    FlightPlanner::Ship state;
    const engine::Transform& transform = ship.GetTransform();
    state.Position = glm::vec2(transform.Position());
    const glm::vec2 nose(transform.Up());
    // Degrees counter-clockwise from the x axis: a nose pointing along (0, 1) gives 90, along (1,
    // 0) gives 0.
    state.HeadingDeg = glm::degrees(std::atan2(nose.y, nose.x));
    const SpaceShipController* controller = ship.SpaceShipController;
    // Without a controller the planner gets the place and heading only; the other fields keep
    // their defaults.
    if (!controller)
        return state;
    if (controller->SpaceShipRb)
    {
        state.Velocity = controller->SpaceShipRb->Velocity();
        state.Damping = controller->SpaceShipRb->LinearDamping();
    }
    const float slow = m_session.SlowSystem ? m_session.SlowSystem->Speed() : SimpleSlowSystem::DEFAULT_SPEED;
    // Scaled by the slow-motion speed and the length of one fixed step, so a slowed game gives the
    // planner a proportionally smaller thrust.
    state.Thrust = controller->Speed * controller->SpeedBoost * slow * engine::Time::FIXED_STEP;
    state.TurnRateDeg = controller->XAxis();
    state.MaxVelocity = controller->MaxVelocty;
    state.TurnGrowthDeg = controller->TouchRotationSpeed;
    state.MaxTurnRateDeg = controller->MaxRotationSpeed;
    return state;
}

bool Autopilot::_goalDelta(glm::vec2 ship, glm::vec2& toGoal)
{
    GameManager& manager = *m_session.Manager;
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
    // Boxes on board count as if already delivered: with 3 collected, 2 carried and a goal of 5,
    // no further box is sought and the tower is the only target.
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
        // The nearer of tower and box wins, and a tie stays with the tower. With nothing carried,
        // the box is taken whatever its distance.
        if (!hasTarget || glm::length(toBox) < glm::length(toTarget))
            toTarget = toBox;
        hasTarget = true;
    }
    if (!hasTarget)
    {
        m_goal = ship;
        return false;
    }
    // Steer calls the planner's Choose only after this function returned true, so Look has run for
    // the ship's current place by then.
    m_planner.Look(ship);

    // A booster close by is worth the detour: a shield or a pulse when missiles hunt
    // the ship, the speed-up on the way.
    for (const Collectible* booster : generator->AllCollectible())
    {
        if (!booster || !booster->Object().ActiveInHierarchy() ||
            booster->Type == LevelObjectTypeEnum::COLLECTIBLE || booster->Type == LevelObjectTypeEnum::NONE)
            continue;
        const glm::vec2 toBooster = _wrappedDelta(ship, glm::vec2(booster->GetTransform().Position()));
        const bool wanted =
            booster->Type == LevelObjectTypeEnum::BOOSTER_SPEED_UP || m_planner.MissileNear(ship, 30.0f);
        // The extra way of passing by the booster. With the target at (20, 0) and the booster at
        // (10, 5) from the ship, it is 11.2 + 11.2 - 20, about 2.4.
        const float detour =
            glm::length(toBooster) + glm::length(toTarget - toBooster) - glm::length(toTarget);
        if (wanted && glm::length(toBooster) < M_BOOSTER_REACH && detour < M_BOOSTER_DETOUR)
        {
            // The first booster that qualifies is taken, not the nearest. Stopping here also
            // matters because toTarget now points at the booster, and later detours would be
            // measured against it.
            toTarget = toBooster;
            break;
        }
    }
    // Built from the wrapped delta, so the goal can lie beyond the level's edge when the short way
    // crosses it.
    m_goal = ship + toTarget;

    toGoal = toTarget;
    return true;
}

// The shorter way round a level whose edges join. On an axis 100 wide, going from 10 to 95 gives
// 85, more than half, so it becomes -15. One width at most is taken off, which suffices while both
// places lie inside the bounds. An axis of size 0 is left alone.
glm::vec2 Autopilot::_wrappedDelta(glm::vec2 from, glm::vec2 to) const
{
    glm::vec2 delta = to - from;
    const glm::vec3 size = m_session.LevelBounds.Size();
    for (int axis = 0; axis < 2; ++axis)
        if (size[axis] > 0 && std::abs(delta[axis]) > size[axis] * 0.5f)
            delta[axis] -= std::copysign(size[axis], delta[axis]);
    return delta;
}

void Autopilot::_hold(engine::Input& input, Hold hold)
{
    // Touches are sent only on a change, so an unchanged hold adds no events.
    if (hold == m_hold)
        return;
    const glm::vec2 screen(input.ScreenSize());
    const glm::vec2 place(hold == Hold::RIGHT ? screen.x * 0.75f : screen.x * 0.25f, screen.y * 0.5f);
    // Changing sides moves the finger without lifting it: on a screen 540 wide it goes from x 135
    // to 405. BEGAN is sent only from no hold, and ENDED only after one.
    if (hold == Hold::NONE)
        input.InjectTouch(M_FINGER_ID, place, engine::TouchPhase::ENDED);
    else if (m_hold == Hold::NONE)
        input.InjectTouch(M_FINGER_ID, place, engine::TouchPhase::BEGAN);
    else
        input.InjectTouch(M_FINGER_ID, place, engine::TouchPhase::MOVED);
    m_hold = hold;
}

// A tap spans two calls, BEGAN in one and ENDED in the next. The wait is counted in calls made
// with the finger up and starts again at each release.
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
