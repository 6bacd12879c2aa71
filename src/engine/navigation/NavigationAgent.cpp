#include "engine/navigation/NavigationAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavigationSurface.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace engine
{

namespace
{

// Within this many world units of its goal an agent has arrived: the crowd slows agents
// down near the end of a path and would otherwise creep towards it for a long time.
constexpr float M_ARRIVAL_TOLERANCE = 0.2f;
// An agent that has not come M_MIN_PROGRESS closer for M_STUCK_TIME seconds is stuck:
// others are crowding the same goal, or the path went stale. Near the goal (the stopping
// distance plus a few radii) it counts as arrived; further away it plans again once, and
// gives up (as if arrived) when that does not help either, so that a crowd around a shared
// goal always settles.
constexpr float M_STUCK_TIME = 1.0f;
constexpr float M_MIN_PROGRESS = 0.1f;
constexpr float M_NEAR_GOAL_RADII = 4.0f;
// Below this speed the heading is kept, so that an agent braking to a halt does not spin.
constexpr float M_MIN_TURN_SPEED = 0.05f;
// Transform changes smaller than this are rounding in our own writes, not a move from outside.
constexpr float M_MOVED_EPSILON = 1e-3f;
constexpr float M_AGENT_HEIGHT = 2.0f;

glm::vec2 Flat(const float* point)
{
    return {point[0], point[2]};
}

dtCrowdAgentParams MakeParameters(float speed, float acceleration, float radius)
{
    dtCrowdAgentParams params{};
    params.radius = radius;
    params.height = M_AGENT_HEIGHT;
    params.maxAcceleration = std::max(0.0f, acceleration);
    params.maxSpeed = std::max(0.0f, speed);
    // Neighbours are looked for within a dozen radii and the path is straightened over
    // thirty: the ranges Detour's own crowd demo uses.
    params.collisionQueryRange = std::max(radius, 0.1f) * 12.0f;
    params.pathOptimizationRange = std::max(radius, 0.1f) * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                         DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    return params;
}

std::string Where(glm::vec2 point)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%g, %g)", point.x, point.y);
    return text;
}

} // namespace

void NavigationAgent::OnEnable()
{
    m_surface = GetScene().Service<NavigationSurface>();
    if (!m_surface)
    {
        Log::Warning("[Navigation] agent '" + Object().Name() +
                     "' has no NavigationSurface in its scene; it stays where it is");
        return;
    }
    m_warnedOffMesh = false;
    m_surface->_register(*this);
}

void NavigationAgent::OnDisable()
{
    if (m_surface)
        m_surface->_unregister(*this);
    m_surface = nullptr;
    m_hasDestination = false;
}

// The scene's teardown sweeps objects without disabling them first.
void NavigationAgent::OnDestroy()
{
    OnDisable();
}

void NavigationAgent::_detach()
{
    m_surface = nullptr;
    m_crowdIndex = -1;
}

const dtCrowdAgent* NavigationAgent::_crowdAgent() const
{
    return m_crowdIndex >= 0 ? m_surface->m_crowd->getAgent(m_crowdIndex) : nullptr;
}

void NavigationAgent::_join()
{
    assert(m_surface && m_surface->m_crowd && m_crowdIndex < 0 && "joining without a crowd, or twice");
    const glm::vec3 position = GetTransform().Position();
    m_placedPosition = glm::vec2(position);
    dtPolyRef polygon;
    float nearest[3];
    if (!m_surface->_findNearest(m_placedPosition, polygon, nearest))
    {
        if (!m_warnedOffMesh)
            Log::Warning("[Navigation] agent '" + Object().Name() + "' at " + Where(m_placedPosition) +
                         " is off the navigation mesh; it waits until it is moved onto it");
        m_warnedOffMesh = true;
        return;
    }
    m_appliedSpeed = Speed;
    m_appliedAcceleration = Acceleration;
    m_appliedRadius = std::clamp(Radius, 0.0f, m_surface->m_settings.MaxAgentRadius);
    const dtCrowdAgentParams params = MakeParameters(m_appliedSpeed, m_appliedAcceleration, m_appliedRadius);
    m_crowdIndex = m_surface->m_crowd->addAgent(nearest, &params);
    if (m_crowdIndex < 0)
    {
        if (!m_warnedOffMesh)
            Log::Warning("[Navigation] agent '" + Object().Name() + "' finds the crowd full (" +
                         std::to_string(m_surface->m_settings.MaxAgents) + " agents); it waits for a place");
        m_warnedOffMesh = true;
        return;
    }
    m_warnedOffMesh = false;
    _writePosition(Flat(nearest));
    m_holding = IsStopped;
    if (m_hasDestination && !IsStopped && !_request())
        m_hasDestination = false;
    _resetProgress();
}

void NavigationAgent::_leave()
{
    if (m_crowdIndex < 0)
        return;
    m_surface->m_crowd->removeAgent(m_crowdIndex);
    m_crowdIndex = -1;
}

bool NavigationAgent::_request()
{
    dtPolyRef polygon;
    float nearest[3];
    if (!m_surface->_findNearest(m_destination, polygon, nearest))
        return false;
    return m_surface->m_crowd->requestMoveTarget(m_crowdIndex, polygon, nearest);
}

void NavigationAgent::_resetProgress()
{
    m_bestRemaining = std::numeric_limits<float>::max();
    m_stuckTime = 0.0f;
    m_replanned = false;
}

void NavigationAgent::_arrive()
{
    m_surface->m_crowd->resetMoveTarget(m_crowdIndex);
    m_hasDestination = false;
}

bool NavigationAgent::SetDestination(glm::vec2 target)
{
    if (m_crowdIndex < 0)
        return false;
    const std::optional<glm::vec2> snapped = m_surface->FindNearestPoint(target);
    if (!snapped)
        return false;
    m_destination = *snapped;
    m_hasDestination = true;
    m_holding = IsStopped;
    _resetProgress();
    if (!IsStopped && !_request())
        m_hasDestination = false;
    return m_hasDestination;
}

void NavigationAgent::Move(glm::vec2 offset)
{
    // Moved from outside since the last step: it starts again from there first, or the
    // nudge would carry it back from where the crowd last had it.
    if (m_crowdIndex >= 0 &&
        glm::distance(glm::vec2(GetTransform().Position()), m_placedPosition) > M_MOVED_EPSILON)
    {
        _leave();
        _join();
    }
    if (m_crowdIndex < 0)
    {
        GetTransform().SetPosition(GetTransform().Position() + glm::vec3(offset, 0.0f));
        return;
    }
    // The crowd's next step moves the agent along the mesh from its path to where it then
    // is, nudges included: one slide along the mesh for all of them, not one per nudge.
    dtCrowdAgent* agent = m_surface->m_crowd->getEditableAgent(m_crowdIndex);
    agent->npos[0] += offset.x;
    agent->npos[2] += offset.y;
    _writePosition(Flat(agent->npos));
}

bool NavigationAgent::Warp(glm::vec2 position)
{
    if (m_crowdIndex < 0)
        return false;
    const std::optional<glm::vec2> snapped = m_surface->FindNearestPoint(position);
    if (!snapped)
        return false;
    _writePosition(*snapped);
    _leave();
    _join();
    return IsOnMesh();
}

void NavigationAgent::Stop()
{
    m_hasDestination = false;
    if (m_crowdIndex >= 0)
        m_surface->m_crowd->resetMoveTarget(m_crowdIndex);
}

float NavigationAgent::RemainingDistance() const
{
    if (!m_hasDestination)
        return 0.0f;
    const dtCrowdAgent* agent = _crowdAgent();
    if (!agent || agent->targetState != DT_CROWDAGENT_TARGET_VALID)
        return glm::distance(agent ? Flat(agent->npos) : m_placedPosition, m_destination);
    glm::vec2 from = Flat(agent->npos);
    float total = 0.0f;
    for (int i = 0; i < agent->ncorners; ++i)
    {
        const glm::vec2 corner = Flat(&agent->cornerVerts[i * 3]);
        total += glm::distance(from, corner);
        from = corner;
    }
    if (agent->ncorners == 0 || !(agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END))
        total += glm::distance(from, Flat(agent->corridor.getTarget()));
    return total;
}

glm::vec2 NavigationAgent::Velocity() const
{
    const dtCrowdAgent* agent = _crowdAgent();
    return agent ? Flat(agent->vel) : glm::vec2(0.0f);
}

void NavigationAgent::_writePosition(glm::vec2 position)
{
    Transform& transform = GetTransform();
    const glm::vec3 current = transform.Position();
    transform.SetPosition({position.x, position.y, current.z});
    m_placedPosition = position;
}

void NavigationAgent::_syncParameters()
{
    const float radius = std::clamp(Radius, 0.0f, m_surface->m_settings.MaxAgentRadius);
    if (Speed == m_appliedSpeed && Acceleration == m_appliedAcceleration && radius == m_appliedRadius)
        return;
    m_appliedSpeed = Speed;
    m_appliedAcceleration = Acceleration;
    m_appliedRadius = radius;
    const dtCrowdAgentParams params = MakeParameters(Speed, Acceleration, radius);
    m_surface->m_crowd->updateAgentParameters(m_crowdIndex, &params);
}

void NavigationAgent::_beforeStep()
{
    if (m_crowdIndex < 0)
    {
        _join(); // off the mesh or refused by a full crowd: try again
        return;
    }
    if (glm::distance(glm::vec2(GetTransform().Position()), m_placedPosition) > M_MOVED_EPSILON)
    {
        _leave(); // moved from outside: start again from there
        _join();
        return;
    }
    _syncParameters();
    if (IsStopped && !m_holding)
    {
        m_holding = true;
        m_surface->m_crowd->resetMoveTarget(m_crowdIndex);
    }
    else if (!IsStopped && m_holding)
    {
        m_holding = false;
        _resetProgress();
        if (m_hasDestination && !_request())
            m_hasDestination = false;
    }
}

void NavigationAgent::_afterStep(float dt)
{
    const dtCrowdAgent* agent = _crowdAgent();
    if (!agent)
        return;
    _writePosition(Flat(agent->npos));

    const glm::vec2 velocity = Flat(agent->vel);
    if (glm::length(velocity) > M_MIN_TURN_SPEED)
    {
        Transform& transform = GetTransform();
        const float heading = transform.AngleZ();
        const float wanted = glm::degrees(std::atan2(velocity.y, velocity.x)) - 90.0f; // the nose is +y
        const float most = std::max(0.0f, AngularSpeed * dt);
        transform.SetAngleZ(heading + std::clamp(std::remainder(wanted - heading, 360.0f), -most, most));
    }

    if (!m_hasDestination || m_holding)
        return;
    if (agent->targetState == DT_CROWDAGENT_TARGET_FAILED)
    {
        m_hasDestination = false;
        return;
    }
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID)
        return; // the path is still being searched
    const float remaining = RemainingDistance();
    if (remaining <= std::max(StoppingDistance, M_ARRIVAL_TOLERANCE))
    {
        _arrive();
        return;
    }
    if (remaining < m_bestRemaining - M_MIN_PROGRESS)
    {
        m_bestRemaining = remaining;
        m_stuckTime = 0.0f;
        m_replanned = false;
        return;
    }
    m_stuckTime += dt;
    if (m_stuckTime < M_STUCK_TIME)
        return;
    m_stuckTime = 0.0f;
    if (m_replanned || remaining <= StoppingDistance + M_NEAR_GOAL_RADII * m_appliedRadius)
    {
        _arrive();
        return;
    }
    m_replanned = true;
    if (!_request())
        m_hasDestination = false;
}

} // namespace engine
