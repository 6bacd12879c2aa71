// The walkable ground of the playfield: a rectangle in the x/y plane with circles and boxes
// carved out, turned into a navigation mesh, and the crowd that moves every enabled
// NavigationAgent over it. A scene service:
//     scene.AddService(std::make_unique<engine::NavigationSurface>());
// Wiring: Step belongs to the Loop's StepAnimations phase. The app's StepAnimations calls
// surface.Step(dt) with the frame's game time before it advances the animations, so agents
// move after the frame hooks and routines (which set destinations) and before the late
// hooks (camera, markers) read their positions. Manual moves (NavigationAgent::Move) may
// come from fixed-step hooks; they apply at once.
#pragma once

#include "engine/navigation/DetourHandles.h"
#include "engine/navigation/NavigationMeshBuilder.h"

#include <DetourNavMesh.h>
#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine
{

class NavigationAgent;

// Fixed for the life of a surface. Invalid values are logged and replaced by the default.
struct NavigationSettings
{
    float CellSize = 1.0f;  // world units per mesh cell, 0.05..10: finer hugs obstacles closer, builds slower
    float Clearance = 0.5f; // world units kept free along the field's edges and around obstacles: the
                            // agents' radius, so that their bodies stay clear of what is carved
    float MaxAgentRadius = 2.0f; // largest agent radius the crowd allows, world units, > 0
    int MaxAgents = 32;          // agents that can move at once, 1..1000
    float SearchExtent = 25.0f;  // how far a point (per axis, world units) may lie off the mesh and still
                                 // be snapped onto it, for destinations, agent placement and queries
};

class NavigationSurface
{
public:
    explicit NavigationSurface(NavigationSettings settings = {});
    NavigationSurface(const NavigationSurface&) = delete;
    NavigationSurface& operator=(const NavigationSurface&) = delete;
    ~NavigationSurface();

    // The walkable rectangle: centre and full width/height in world units. Takes effect at
    // the next Build.
    void SetBounds(glm::vec2 centre, glm::vec2 size);
    // Changes the size and keeps the centre. Takes effect at the next Build.
    void Resize(glm::vec2 size);
    glm::vec2 Centre() const { return m_input.Centre; }
    glm::vec2 Size() const { return m_input.Size; }

    // Carves a disc or a (rotated) box out of the walkable ground at the next Build, widened
    // by the clearance. A radius or size that is not positive is logged and ignored.
    void AddCircleObstacle(glm::vec2 centre, float radius);
    void AddBoxObstacle(glm::vec2 centre, glm::vec2 size, float angleDegrees = 0.0f);
    void ClearObstacles();

    // Builds the mesh, its query and a fresh crowd from the bounds and obstacles, and puts
    // every enabled agent back on it with its destination. Logs one info line with the size
    // and the build time. Does nothing and returns true when nothing changed since the last
    // successful build. On failure logs an error, keeps the previous mesh, its crowd and
    // agents as they were, and returns false. About 60 ms for 400 x 400 units at cell size 1:
    // build at level start, not during play.
    bool Build();
    bool IsBuilt() const { return m_mesh != nullptr; }
    int PolygonCount() const { return m_polygonCount; }
    const NavigationSettings& Settings() const { return m_settings; }

    // Advances every agent by dt seconds of game time: path following, avoidance, arrival,
    // then writes positions and headings into their transforms. Nothing happens for dt <= 0
    // or before the first Build. Steps longer than 0.05 s are split (at most 4 parts).
    void Step(float dt);

    // The closest point of the mesh to `point`, searched within SearchExtent; none when no
    // mesh is that close or nothing is built.
    std::optional<glm::vec2> FindNearestPoint(glm::vec2 point) const;
    // The corners of the shortest path from start to end (both snapped onto the mesh),
    // start and end included. False, with corners empty, when either end is off the mesh
    // or the end cannot be reached.
    bool FindPath(glm::vec2 start, glm::vec2 end, std::vector<glm::vec2>& corners) const;

    // Agents standing on the mesh now (enabled, placed, not refused by a full crowd).
    int AgentCount() const;
    // The mesh and the crowd themselves, read-only (null before the first build): for
    // measuring the engine against the bare library.
    const dtNavMesh* Mesh() const { return m_mesh.get(); }
    const dtCrowd* Crowd() const { return m_crowd.get(); }

private:
    friend class NavigationAgent;

    bool _findNearest(glm::vec2 point, dtPolyRef& polygon, float nearest[3]) const;
    void _register(NavigationAgent& agent);
    void _unregister(NavigationAgent& agent);

    NavigationSettings m_settings;
    NavigationMeshInput m_input;      // what the next Build uses
    NavigationMeshInput m_builtInput; // what the current mesh was built from
    int m_polygonCount = 0;
    // Declared mesh first: the crowd and the query refer to it and go before it.
    NavMeshHandle m_mesh;
    NavQueryHandle m_query;
    CrowdHandle m_crowd;
    std::vector<NavigationAgent*> m_agents; // enabled agents, on the mesh or waiting for one
    // Reused by FindPath so that queries do not allocate.
    mutable std::vector<dtPolyRef> m_pathPolygons;
    mutable std::vector<float> m_pathCorners;
};

} // namespace engine
