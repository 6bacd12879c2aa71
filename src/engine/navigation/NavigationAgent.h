// A path-following mover on the scene's NavigationSurface: given a destination it plans a
// path and travels it with the surface's crowd, steering around other agents. Its position
// is written into the object's Transform (x and y; z is kept) and, while it moves, its nose
// (the object's up axis) turns towards its velocity.
// It joins the crowd when enabled and leaves when disabled (forgetting its destination);
// a rebuild of the surface puts it back on the new mesh with its destination. Moving the
// Transform from outside places the agent there, as Warp does.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

struct dtCrowdAgent;

namespace engine
{

class NavigationSurface;

class NavigationAgent : public Component
{
public:
    // Settings, read at every surface step.
    float Speed = 3.5f;            // top speed along the path, world units per second, >= 0
    float Acceleration = 8.0f;     // world units per second squared, for speeding up and braking, >= 0
    float AngularSpeed = 360.0f;   // degrees per second the heading turns towards the velocity
    float Radius = 0.5f;           // world units other agents keep away, 0..the surface's MaxAgentRadius
    float StoppingDistance = 0.0f; // world units from the destination at which it counts as arrived
    bool IsStopped = false;        // true brakes to a halt and holds; the destination is kept

    // Plans a path to the point of the mesh nearest `target` (searched within the surface's
    // SearchExtent) and sets off. False, with the previous destination kept, when the agent
    // is not on a mesh or no mesh lies near the target. The path is searched over the next
    // steps; a target that cannot be reached leads to the closest reachable point.
    bool SetDestination(glm::vec2 target);
    // Nudges the agent by `offset` world units at once, on top of its path following (which
    // carries on from the new place); the surface's next step slides it back along the mesh
    // edges should the nudges have carried it past them. Off the mesh the Transform is
    // simply shifted.
    void Move(glm::vec2 offset);
    // Places the agent at the mesh point nearest `position`, keeping its destination. False,
    // and nothing moves, when the agent is not on a surface's crowd or no mesh is near.
    bool Warp(glm::vec2 position);
    // Forgets the destination; the agent brakes to a halt.
    void Stop();

    // True from a successful SetDestination until it arrives (within StoppingDistance), is
    // held back without getting closer for a second near the goal or two seconds elsewhere
    // (others crowding the same goal), Stop, or a failed path search.
    bool HasPath() const { return m_hasDestination; }
    glm::vec2 Destination() const { return m_destination; }
    // Path length left to the destination in world units, 0 without a path. Exact once
    // the destination is within the next four corners of the path, a lower bound before.
    float RemainingDistance() const;
    // World units per second, from path following only (not from Move).
    glm::vec2 Velocity() const;
    // On a surface's crowd now (enabled, placed on a built mesh).
    bool IsOnMesh() const { return m_crowdIndex >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSurface;

    void _join();
    void _leave();
    void _detach();
    bool _request();
    void _arrive();
    void _syncParameters();
    void _beforeStep();
    void _afterStep(float dt);
    void _writePosition(glm::vec2 position);
    void _resetProgress();
    const dtCrowdAgent* _crowdAgent() const;

    NavigationSurface* m_surface = nullptr;
    int m_crowdIndex = -1;         // index in the surface's crowd, -1 when not on it
    glm::vec2 m_destination{0.0f}; // snapped onto the mesh
    bool m_hasDestination = false;
    bool m_holding = false;           // the crowd target is dropped while IsStopped
    glm::vec2 m_placedPosition{0.0f}; // last position written to (or seen in) the Transform
    bool m_warnedOffMesh = false;     // one warning per stay off the mesh
    float m_appliedSpeed = -1.0f;     // parameters last given to the crowd
    float m_appliedAcceleration = -1.0f;
    float m_appliedRadius = -1.0f;
    float m_bestRemaining = 0.0f; // stuck detection: the closest it has come
    float m_stuckTime = 0.0f;     // seconds without getting closer
    bool m_replanned = false;     // planned again once since it last got closer
};

} // namespace engine
