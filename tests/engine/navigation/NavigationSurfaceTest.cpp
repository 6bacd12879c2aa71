/*
 * Checks how the navigation surface rebuilds its mesh and what that means for paths and for agents
 * already on it. Resize and the obstacle calls only record a change; Build turns it into a mesh,
 * and a failed Build leaves the earlier mesh and crowd in use. The tests therefore change the
 * surface, build, and then ask FindNearestPoint, FindPath or a walking agent what the mesh looks
 * like.
 */
#include "engine/navigation/NavigationFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace navigation_test;
using engine::Log;
using engine::LogLevel;
using engine::NavigationAgent;

class NavigationSurfaceTest : public NavigationFixture
{
};

TEST_F(NavigationSurfaceTest, ResizedSurfaceCoversTheNewExtentAfterRebuild)
{
    // FindNearestPoint may snap to a mesh point some way off or find none at all, so a point
    // counts as on the mesh only when the answer is practically the point itself.
    const auto onMesh = [&](glm::vec2 point) {
        const std::optional<glm::vec2> nearest = surface->FindNearestPoint(point);
        return nearest && Near(*nearest, point, 0.01f);
    };
    EXPECT_TRUE(onMesh({40.0f, 40.0f}));
    EXPECT_FALSE(onMesh({90.0f, 90.0f}));

    surface->Resize({200.0f, 200.0f});
    EXPECT_FALSE(onMesh({90.0f, 90.0f})) << "a resize takes effect at the next build";
    ASSERT_TRUE(surface->Build());
    EXPECT_TRUE(onMesh({90.0f, 90.0f}));
    EXPECT_TRUE(onMesh({-90.0f, -90.0f}));
    // The new half size is 100, so 130 lies outside even the larger field.
    EXPECT_FALSE(onMesh({130.0f, 0.0f}));
    EXPECT_EQ(surface->Centre(), glm::vec2(0.0f));
}

TEST_F(NavigationSurfaceTest, BuildIsANoOpWithoutChangesAndKeepsTheOldMeshWhenItFails)
{
    NavigationAgent& agent = MakeAgent({0.0f, 0.0f});
    ASSERT_TRUE(agent.IsOnMesh());
    // The log serves as a probe: a real build writes an INFO line, so an unchanged count shows
    // that the work was skipped.
    const std::size_t infos = Log::Count(LogLevel::INFO);
    EXPECT_TRUE(surface->Build());
    EXPECT_EQ(Log::Count(LogLevel::INFO), infos) << "an unchanged build logs nothing";

    struct Case
    {
        const char* Name;
        glm::vec2 Size;
    };
    for (const Case& bad : {Case{"zero width", {0.0f, 100.0f}}, Case{"negative height", {100.0f, -5.0f}},
                            Case{"too many cells", {5000.0f, 100.0f}}})
    {
        SCOPED_TRACE(bad.Name);
        Log::ResetCounts();
        // The bad size stays set after the failed build, so the queries below, and the walk after
        // the loop, run on the old mesh while the surface holds a size it cannot build.
        surface->Resize(bad.Size);
        EXPECT_FALSE(surface->Build());
        EXPECT_EQ(Log::Count(LogLevel::ERROR), 1u);
        EXPECT_NE(Log::LastLine().find("keeping the previous mesh"), std::string::npos) << Log::LastLine();
        EXPECT_TRUE(surface->FindNearestPoint({40.0f, 40.0f}).has_value());
        EXPECT_TRUE(agent.IsOnMesh());
    }
    EXPECT_TRUE(agent.SetDestination({20.0f, 0.0f})) << "the old mesh and crowd still work";
    EXPECT_GT(StepUntil([&] { return !agent.HasPath(); }, 500), 0);
}

TEST_F(NavigationSurfaceTest, RebuildPutsMovingAgentsBackWithTheirDestinations)
{
    NavigationAgent& agent = MakeAgent({-40.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({70.0f, 0.0f})); // snapped onto the edge of the small field
    StepUntil([] { return false; }, 50);
    surface->Resize({200.0f, 200.0f});
    ASSERT_TRUE(surface->Build());
    EXPECT_EQ(surface->AgentCount(), 1);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_GT(StepUntil([&] { return !agent.HasPath(); }, 1000), 0);
    EXPECT_GT(At(agent).x, 48.0f);
    // The new field reaches x = 100, so an agent sent afresh to x = 70 could get there. Stopping
    // short of 50 shows that the snapped point was carried over, not the one first asked for.
    EXPECT_LT(At(agent).x, 50.0f) << "the destination snapped on the old mesh is kept";
}

TEST_F(NavigationSurfaceTest, UnreachableGoalEndsAtTheClosestReachablePoint)
{
    // A walled square around (30, 30): its inside is walkable but cut off.
    surface->AddBoxObstacle({30.0f, 45.0f}, {34.0f, 4.0f});
    // Together the four boxes form a closed ring: the walls overlap at the corners, the outer
    // faces run from 13 to 47 and the inner ones from 17 to 43 on both axes.
    surface->AddBoxObstacle({30.0f, 15.0f}, {34.0f, 4.0f});
    surface->AddBoxObstacle({15.0f, 30.0f}, {4.0f, 34.0f});
    surface->AddBoxObstacle({45.0f, 30.0f}, {4.0f, 34.0f});
    ASSERT_TRUE(surface->Build());
    const glm::vec2 goal{30.0f, 30.0f};
    ASSERT_TRUE(surface->FindNearestPoint(goal).has_value());
    // Starts with a point in it, so the check for an empty list shows that a failed FindPath
    // clears old results.
    std::vector<glm::vec2> corners{{1.0f, 1.0f}};
    EXPECT_FALSE(surface->FindPath({-30.0f, -30.0f}, goal, corners));
    EXPECT_TRUE(corners.empty());

    NavigationAgent& agent = MakeAgent({-30.0f, -30.0f});
    // FindPath refuses an unreachable goal, but SetDestination accepts it and leads the agent as
    // near as it can get.
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_GT(StepUntil([&] { return !agent.HasPath(); }, 1500), 0);
    EXPECT_GT(glm::distance(At(agent), goal), 10.0f);
    // The outer faces are 17 units from the goal and the outer corners about 24, so a stop between
    // 10 and 25 is outside the wall but right beside it.
    EXPECT_LT(glm::distance(At(agent), goal), 25.0f) << "it stopped next to the wall";
}

} // namespace
