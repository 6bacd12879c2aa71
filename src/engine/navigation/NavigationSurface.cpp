/*
 * Gathers bounds and obstacles in a pending input, turns them into a Detour mesh on request, and
 * then answers path queries and moves agents over that mesh. The setters touch only the pending
 * input; Build compares it with the input of the current mesh and, on success, replaces mesh,
 * query and crowd together. The three are therefore either all null or all made for the same mesh,
 * and the methods test just one of them. Registered agents are held by raw pointer and are put
 * into each new crowd.
 */
#include "engine/navigation/NavigationSurface.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavigationAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace engine
{

namespace
{

// Size of the query's node pool. A search that runs out of nodes yields a partial path, which
// FindPath reports as unreachable.
constexpr int M_MAX_QUERY_NODES = 2048;
// Bounds both the polygon corridor and the corner list in FindPath; a route through more polygons
// counts as unreachable.
constexpr int M_MAX_PATH_POLYGONS = 512;
constexpr float M_MAX_STEP = 0.05f;
constexpr int M_MAX_SUBSTEPS = 4;

// Text beyond 255 characters is cut. Strings must be passed as const char*, since the values go
// straight to snprintf.
std::string Format(const char* format, auto... values)
{
    char line[256];
    std::snprintf(line, sizeof(line), format, values...);
    return line;
}

bool IsPositive(float value) { return std::isfinite(value) && value > 0.0f; }

// Judges each field alone, so one bad value does not reset the others. Running it in the
// constructor's initialiser lets all later code rely on the ranges.
NavigationSettings Checked(NavigationSettings settings)
{
    const NavigationSettings defaults;
    // Generic because MaxAgents is an int and the rest are floats; the cast to double makes %g fit
    // both.
    const auto fallBack = [](auto& field, auto fallback, const char* name) {
        Log::Warning(Format("[Navigation] setting %s is out of range; using %g", name, double(fallback)));
        field = fallback;
    };
    // The range is tested in negated form because NaN fails every comparison and so ends up at the
    // default too.
    if (!(settings.CellSize >= NavigationMeshBuilder::MIN_CELL_SIZE &&
          settings.CellSize <= NavigationMeshBuilder::MAX_CELL_SIZE))
        fallBack(settings.CellSize, defaults.CellSize, "CellSize");
    if (!(settings.Clearance >= 0.0f) || !std::isfinite(settings.Clearance))
        fallBack(settings.Clearance, defaults.Clearance, "Clearance");
    if (!IsPositive(settings.MaxAgentRadius))
        fallBack(settings.MaxAgentRadius, defaults.MaxAgentRadius, "MaxAgentRadius");
    if (settings.MaxAgents < 1 || settings.MaxAgents > 1000)
        fallBack(settings.MaxAgents, defaults.MaxAgents, "MaxAgents");
    if (!IsPositive(settings.SearchExtent))
        fallBack(settings.SearchExtent, defaults.SearchExtent, "SearchExtent");
    return settings;
}

} // namespace

// The size in m_input is still zero here, so Build fails until SetBounds or Resize has given a
// positive one.
NavigationSurface::NavigationSurface(NavigationSettings settings) : m_settings(Checked(settings))
{
    m_input.CellSize = m_settings.CellSize;
    m_input.Clearance = m_settings.Clearance;
    m_pathPolygons.resize(M_MAX_PATH_POLYGONS);
    // Three floats per corner: 512 corners take 1536 floats.
    m_pathCorners.resize(M_MAX_PATH_POLYGONS * 3);
}

// Runs before the members are destroyed, so the agents are told while the mesh and the crowd still
// exist.
NavigationSurface::~NavigationSurface()
{
    for (NavigationAgent* agent : m_agents)
        agent->_detach();
}

void NavigationSurface::SetBounds(glm::vec2 centre, glm::vec2 size)
{
    m_input.Centre = centre;
    m_input.Size = size;
}

void NavigationSurface::Resize(glm::vec2 size) { m_input.Size = size; }

void NavigationSurface::AddCircleObstacle(glm::vec2 centre, float radius)
{
    if (!IsPositive(radius))
    {
        Log::Warning(Format("[Navigation] circle obstacle at (%g, %g) ignored: radius %g is not positive",
                            centre.x, centre.y, radius));
        return;
    }
    NavigationObstacle obstacle;
    obstacle.Shape = NavigationObstacleShape::CIRCLE;
    obstacle.Centre = centre;
    obstacle.Radius = radius;
    m_input.Obstacles.push_back(obstacle);
}

void NavigationSurface::AddBoxObstacle(glm::vec2 centre, glm::vec2 size, float angleDegrees)
{
    // Any finite angle will do, negative or beyond a full turn; NaN in the size or the angle is
    // refused.
    if (!IsPositive(size.x) || !IsPositive(size.y) || !std::isfinite(angleDegrees))
    {
        Log::Warning(
            Format("[Navigation] box obstacle at (%g, %g) ignored: size %g x %g at %g degrees is invalid",
                   centre.x, centre.y, size.x, size.y, angleDegrees));
        return;
    }
    NavigationObstacle obstacle;
    obstacle.Shape = NavigationObstacleShape::BOX;
    obstacle.Centre = centre;
    obstacle.Size = size;
    obstacle.AngleDegrees = angleDegrees;
    m_input.Obstacles.push_back(obstacle);
}

// The current mesh keeps its holes until the next Build.
void NavigationSurface::ClearObstacles() { m_input.Obstacles.clear(); }

bool NavigationSurface::Build()
{
    // The comparison is exact and includes the order of the obstacles: the same ones added in
    // another order cause a rebuild. After a failure m_builtInput is unchanged, so a repeated call
    // tries again.
    if (m_mesh && m_input == m_builtInput)
        return true;

    const auto started = std::chrono::steady_clock::now(); // for the log line only
    NavigationMeshBuilder::Result built = NavigationMeshBuilder::Build(m_input);
    // Points into built.Error, which has to stay alive until the log call. A null pointer, not an
    // empty text, marks success.
    const char* failure = built.Error.c_str();

    // The query and the crowd are made for the new mesh before anything old is let go, so
    // that a failure at any point leaves the previous mesh in play.
    NavQueryHandle query;
    CrowdHandle crowd;
    if (built.Mesh)
    {
        query.reset(dtAllocNavMeshQuery());
        crowd.reset(dtAllocCrowd());
        if (!query || dtStatusFailed(query->init(built.Mesh.get(), M_MAX_QUERY_NODES)))
            failure = "the path query could not be set up";
        else if (!crowd || !crowd->init(m_settings.MaxAgents, m_settings.MaxAgentRadius, built.Mesh.get()))
            failure = "the crowd could not be set up";
        else
            failure = nullptr;
    }
    if (failure)
    {
        Log::Error(Format("[Navigation] mesh build failed for %g x %g units at (%g, %g): %s; keeping the "
                          "previous mesh",
                          m_input.Size.x, m_input.Size.y, m_input.Centre.x, m_input.Centre.y, failure));
        return false;
    }

    for (NavigationAgent* agent : m_agents)
        agent->m_crowdIndex = -1; // their places belong to the crowd about to go
    // Each assignment frees the old object. The mesh comes last because the old crowd and query
    // still refer to the old one.
    m_crowd = std::move(crowd);
    m_query = std::move(query);
    m_mesh = std::move(built.Mesh);
    m_polygonCount = built.PolygonCount;
    m_builtInput = m_input;
    // The agents join only after all members are replaced, so whatever they look up here belongs
    // to the new mesh.
    for (NavigationAgent* agent : m_agents)
        agent->_join();

    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Info(
        Format("[Navigation] mesh built: %g x %g units at (%g, %g), cell %g, %zu obstacles, %d polygons "
               "in %.1f ms",
               m_input.Size.x, m_input.Size.y, m_input.Centre.x, m_input.Centre.y, m_input.CellSize,
               m_input.Obstacles.size(), m_polygonCount, ms));
    return true;
}

void NavigationSurface::Step(float dt)
{
    if (!m_crowd || !(dt > 0.0f))
        return;
    // A dt of 0.12 s gives ceil(2.4) = 3 parts of 0.04 s. A dt of 0.4 s is held to 4 parts of 0.1
    // s: the parts grow and no time is dropped.
    const int parts = std::clamp(static_cast<int>(std::ceil(dt / M_MAX_STEP)), 1, M_MAX_SUBSTEPS);
    const float part = dt / static_cast<float>(parts);
    for (int i = 0; i < parts; ++i)
    {
        // All agents prepare before the one shared update and read its result after it, once per
        // part, so none works with a half-advanced crowd.
        for (NavigationAgent* agent : m_agents)
            agent->_beforeStep();
        m_crowd->update(part, nullptr);
        for (NavigationAgent* agent : m_agents)
            agent->_afterStep(part);
    }
}

bool NavigationSurface::_findNearest(glm::vec2 point, dtPolyRef& polygon, float nearest[3]) const
{
    // Detour also reports success when the search box holds no polygon, so the reference starts at
    // 0 and is tested as well.
    polygon = 0;
    if (!m_query)
        return false;
    const float centre[3] = {point.x, 0.0f, point.y};
    // Half extents: 25 searches a square 50 units wide, so a point near a corner may be snapped
    // over about 35 units. The height of 1 only has to take in the flat mesh at 0.
    const float extents[3] = {m_settings.SearchExtent, 1.0f, m_settings.SearchExtent};
    // The crowd's own filter, so that queries and agents using filter 0 agree on what is walkable.
    // The crowd exists whenever the query does.
    const dtQueryFilter* filter = m_crowd->getFilter(0);
    return dtStatusSucceed(m_query->findNearestPoly(centre, extents, filter, &polygon, nearest)) &&
           polygon != 0;
}

std::optional<glm::vec2> NavigationSurface::FindNearestPoint(glm::vec2 point) const
{
    dtPolyRef polygon;
    float nearest[3];
    if (!_findNearest(point, polygon, nearest))
        return std::nullopt;
    return glm::vec2(nearest[0], nearest[2]);
}

// Although const, it writes to the shared path buffers, so two calls on one surface must not
// overlap in time.
bool NavigationSurface::FindPath(glm::vec2 start, glm::vec2 end, std::vector<glm::vec2>& corners) const
{
    // Cleared first, so every early return leaves the caller without old corners.
    corners.clear();
    dtPolyRef startPolygon;
    dtPolyRef endPolygon;
    float from[3];
    float to[3];
    if (!_findNearest(start, startPolygon, from) || !_findNearest(end, endPolygon, to))
        return false;
    const dtQueryFilter* filter = m_crowd->getFilter(0);
    int polygonCount = 0;
    const dtStatus status = m_query->findPath(startPolygon, endPolygon, from, to, filter,
                                              m_pathPolygons.data(), &polygonCount, M_MAX_PATH_POLYGONS);
    // A partial path (or one cut short by the buffer) does not end in the end polygon.
    if (dtStatusFailed(status) || polygonCount == 0 || m_pathPolygons[polygonCount - 1] != endPolygon)
        return false;
    int cornerCount = 0;
    // Pulls the polygon corridor tight into its turning points. The null arguments skip the
    // per-corner flags and polygon references.
    if (dtStatusFailed(m_query->findStraightPath(from, to, m_pathPolygons.data(), polygonCount,
                                                 m_pathCorners.data(), nullptr, nullptr, &cornerCount,
                                                 M_MAX_PATH_POLYGONS)))
        return false;
    corners.reserve(static_cast<std::size_t>(cornerCount));
    // Back from y-up to the game's plane: corner 2 takes floats 6 and 8 and skips the height in 7.
    for (int i = 0; i < cornerCount; ++i)
        corners.emplace_back(m_pathCorners[i * 3], m_pathCorners[i * 3 + 2]);
    return true;
}

// The length of m_agents would count too many, since it includes agents that have no place in the
// crowd.
int NavigationSurface::AgentCount() const
{
    return static_cast<int>(std::count_if(m_agents.begin(), m_agents.end(),
                                          [](const NavigationAgent* agent) { return agent->IsOnMesh(); }));
}

void NavigationSurface::_register(NavigationAgent& agent)
{
    // A second entry would have the agent handled twice in every part of a step.
    assert(std::find(m_agents.begin(), m_agents.end(), &agent) == m_agents.end() && "agent registered twice");
    m_agents.push_back(&agent);
    // Without a crowd the agent just waits in the list until a successful Build lets it join.
    if (m_crowd)
        agent._join();
}

void NavigationSurface::_unregister(NavigationAgent& agent)
{
    agent._leave();
    std::erase(m_agents, &agent);
}

} // namespace engine
