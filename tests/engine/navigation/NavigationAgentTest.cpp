/*
 * Drives agents over the fixture's 100 x 100 field and checks where they end up, what they report
 * and when they drop out of the crowd. A test makes an agent, gives it a destination and then
 * steps the surface by hand; nothing moves between those steps except through direct calls such as
 * Move and Warp. HasPath turning false is the sign of arrival, so StepUntil waits for it and a
 * result above 0 means it came in time. Where the condition is a constant false, StepUntil serves
 * as a plain delay and its -1 is ignored.
 */
#include "engine/navigation/NavigationFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using namespace navigation_test;
using engine::Log;
using engine::LogLevel;
using engine::NavigationAgent;

class NavigationAgentTest : public NavigationFixture
{};

TEST_F(NavigationAgentTest, AgentReachesItsGoalFacingWhereItGoes)
{
    NavigationAgent& agent = MakeAgent({-40.0f, -40.0f});
    // MakeAgent places objects at z 0, so the depth is set here, after the agent exists, to show
    // that steps write only x and y.
    agent.GetTransform().SetPosition({-40.0f, -40.0f, 3.0f});
    const glm::vec2 goal{40.0f, 40.0f};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), glm::distance(glm::vec2(-40.0f), goal), 0.5f);

    bool facedForward = false;
    // Overwritten on every step faster than 5 units per second, so the final value is that of the
    // last fast step, not of the turn at the start. A dot product above 0.95 allows about 18
    // degrees between nose and velocity.
    const auto checkHeading = [&] {
        const glm::vec2 velocity = agent.Velocity();
        if (glm::length(velocity) > 5.0f)
            facedForward = glm::dot(glm::vec2(agent.GetTransform().Up()), glm::normalize(velocity)) > 0.95f;
    };
    // 113 units at 10 units per second: about 570 steps.
    const int steps = StepUntil([&] { return !agent.HasPath(); }, 1000, checkHeading);
    ASSERT_GT(steps, 0) << "still " << agent.RemainingDistance() << " to go";
    EXPECT_TRUE(Near(At(agent), goal, 0.5f));
    EXPECT_FLOAT_EQ(agent.GetTransform().Position().z, 3.0f) << "z is kept";
    EXPECT_TRUE(facedForward) << "the nose turns along the velocity";
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
}

TEST_F(NavigationAgentTest, AgentRoutesAroundACarvedObstacle)
{
    using engine::NavigationObstacle;
    using engine::NavigationObstacleShape;
    struct Case
    {
        const char* Name;
        NavigationObstacle Obstacle;
    };
    // The second and third boxes cover the same ground, x from -5 to 5 and y from -20 to 20: 40 x
    // 10 turned by 90 degrees is 10 x 40. A lost or wrongly applied angle would show in the third
    // alone.
    const Case cases[] = {
        {"circle", {NavigationObstacleShape::CIRCLE, {0.0f, 0.0f}, 15.0f, {}, 0.0f}},
        {"box", {NavigationObstacleShape::BOX, {0.0f, 0.0f}, 0.0f, {10.0f, 40.0f}, 0.0f}},
        {"rotated box", {NavigationObstacleShape::BOX, {0.0f, 0.0f}, 0.0f, {40.0f, 10.0f}, 90.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const NavigationObstacle& o = c.Obstacle;
        surface->ClearObstacles();
        if (o.Shape == NavigationObstacleShape::CIRCLE)
            surface->AddCircleObstacle(o.Centre, o.Radius);
        else
            surface->AddBoxObstacle(o.Centre, o.Size, o.AngleDegrees);
        // The mesh is built again after the obstacles change, before any path is asked for; the
        // clearing at the end of the test follows the same order.
        ASSERT_TRUE(surface->Build());
        // Inside the obstacle, less half a unit for the grid's rounding.
        const auto inside = [&](glm::vec2 p) {
            if (o.Shape == NavigationObstacleShape::CIRCLE)
                return glm::distance(p, o.Centre) < o.Radius - 0.5f;
            // Turns the point back by the box's angle, so that it can be compared with the
            // unrotated half sizes. For the 40 x 10 box at 90 degrees, (3, 15) becomes (15, -3),
            // which is inside 19.5 and 4.5.
            const float angle = glm::radians(o.AngleDegrees);
            const glm::vec2 d = p - o.Centre;
            const glm::vec2 local{d.x * std::cos(angle) + d.y * std::sin(angle),
                                  -d.x * std::sin(angle) + d.y * std::cos(angle)};
            return std::abs(local.x) < 0.5f * o.Size.x - 0.5f && std::abs(local.y) < 0.5f * o.Size.y - 0.5f;
        };

        std::vector<glm::vec2> corners;
        ASSERT_TRUE(surface->FindPath({-30.0f, 0.0f}, {30.0f, 0.0f}, corners));
        // An open line gives just its two ends, so a third corner means the path bends.
        EXPECT_GT(corners.size(), 2u) << "the straight line is blocked";
        EXPECT_TRUE(Near(corners.front(), {-30.0f, 0.0f}, 0.01f));
        EXPECT_TRUE(Near(corners.back(), {30.0f, 0.0f}, 0.01f));

        NavigationAgent& agent = MakeAgent({-30.0f, 0.0f});
        ASSERT_TRUE(agent.SetDestination({30.0f, 0.0f}));
        bool entered = false;
        // Latches: one step inside the obstacle fails the case, even if the agent comes out again.
        const auto track = [&] { entered = entered || inside(At(agent)); };
        const int steps = StepUntil([&] { return !agent.HasPath(); }, 1500, track);
        EXPECT_GT(steps, 0);
        EXPECT_FALSE(entered);
        EXPECT_TRUE(Near(At(agent), {30.0f, 0.0f}, 0.5f));
        // The scene lasts for the whole loop; left active, this agent would stand on the goal the
        // next case's agent has to reach.
        agent.Object().SetActive(false);
    }

    surface->ClearObstacles();
    ASSERT_TRUE(surface->Build());
    std::vector<glm::vec2> corners;
    ASSERT_TRUE(surface->FindPath({-30.0f, 0.0f}, {30.0f, 0.0f}, corners));
    EXPECT_EQ(corners.size(), 2u) << "cleared obstacles open the straight line again";
}

TEST_F(NavigationAgentTest, DisabledAgentLeavesTheCrowdAndWorksAgainWhenEnabled)
{
    NavigationAgent& agent = MakeAgent({-20.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({20.0f, 0.0f}));
    // One second at 10 units per second covers at most 10 of the 40 units, so the agent is
    // disabled while still under way.
    StepUntil([] { return false; }, 50);
    EXPECT_EQ(surface->AgentCount(), 1);

    agent.SetEnabled(false);
    EXPECT_EQ(surface->AgentCount(), 0);
    EXPECT_FALSE(agent.IsOnMesh());
    EXPECT_FALSE(agent.HasPath()) << "a disabled agent forgets its destination";
    const glm::vec2 parked = At(agent);
    StepUntil([] { return false; }, 20);
    // Compared exactly: with the agent out of the crowd, a step must not write its Transform at
    // all.
    EXPECT_EQ(At(agent), parked);

    agent.SetEnabled(true);
    EXPECT_EQ(surface->AgentCount(), 1);
    ASSERT_TRUE(agent.SetDestination({20.0f, 0.0f}));
    EXPECT_GT(StepUntil([&] { return !agent.HasPath(); }, 500), 0);
    EXPECT_TRUE(Near(At(agent), {20.0f, 0.0f}, 0.5f));

    // The same through the object's active flag, as a pooled pirate goes dormant.
    agent.Object().SetActive(false);
    EXPECT_EQ(surface->AgentCount(), 0);
    agent.Object().SetActive(true);
    ASSERT_TRUE(agent.SetDestination({-20.0f, 0.0f}));
    EXPECT_GT(StepUntil([&] { return !agent.HasPath(); }, 500), 0);
}

TEST_F(NavigationAgentTest, MoveShiftsTheAgentAlongTheMesh)
{
    NavigationAgent& agent = MakeAgent({0.0f, 0.0f});
    agent.Move({1.5f, -0.5f});
    EXPECT_TRUE(Near(At(agent), {1.5f, -0.5f}, 0.01f)) << "the Transform follows at once";
    StepUntil([] { return false; }, 10);
    EXPECT_TRUE(Near(At(agent), {1.5f, -0.5f}, 0.05f)) << "the crowd keeps the new place";

    // From x 45 a push of 10 would end at 55, beyond the edge at 50; only the part across the edge
    // may be lost, so y still gets its 2.
    agent.Warp({45.0f, 0.0f});
    agent.Move({10.0f, 2.0f});
    StepUntil([] { return false; }, 1);
    EXPECT_LE(At(agent).x, 50.0f) << "the step slides it along the edge instead of leaving the mesh";
    EXPECT_NEAR(At(agent).y, 2.0f, 0.05f);

    // A push sideways while following a path: it still arrives.
    ASSERT_TRUE(agent.SetDestination({-20.0f, 0.0f}));
    // The push comes after each step and adds up to 2.5 units per second sideways, a quarter of
    // the agent's speed, which it has to keep correcting.
    const int steps = StepUntil([&] { return !agent.HasPath(); }, 1000, [&] { agent.Move({0.0f, 0.05f}); });
    EXPECT_GT(steps, 0);
}

// A ship placed somewhere else by the game (a launch, a teleport) and then nudged in the
// same step is nudged from its new place, not pulled back to where the crowd had it.
TEST_F(NavigationAgentTest, MoveAfterTheTransformWasMovedStartsFromTheNewPlace)
{
    NavigationAgent& agent = MakeAgent({0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({30.0f, 30.0f}));
    agent.GetTransform().SetPosition({-20.0f, 10.0f, 0.0f});
    agent.Move({1.0f, 0.0f});
    EXPECT_TRUE(Near(At(agent), {-19.0f, 10.0f}, 0.05f));
    StepUntil([] { return false; }, 1);
    // Wider than the check before the step, since the agent may already have set off: up to 0.2
    // units in one step at full speed.
    EXPECT_TRUE(Near(At(agent), {-19.0f, 10.0f}, 0.5f)) << "the crowd keeps it there";
    EXPECT_TRUE(agent.HasPath()) << "and it still heads for its destination";
}

TEST_F(NavigationAgentTest, AgentsSharingAGoalAllSettle)
{
    std::vector<NavigationAgent*> agents;
    for (int i = 0; i < 8; ++i)
    {
        // 0.785 radians is about 45 degrees, so the eight start evenly spaced on a circle of
        // radius 30. They cannot all stand on the one goal, so those held off by the others must
        // also give up their path, within 10 units of it.
        const float angle = static_cast<float>(i) * 0.785f;
        agents.push_back(&MakeAgent(glm::vec2(std::cos(angle), std::sin(angle)) * 30.0f));
        agents.back()->Radius = 1.0f;
        ASSERT_TRUE(agents.back()->SetDestination({0.0f, 0.0f}));
    }
    const auto allSettled = [&] {
        for (const NavigationAgent* agent : agents)
            if (agent->HasPath())
                return false;
        return true;
    };
    EXPECT_GT(StepUntil(allSettled, 1000), 0);
    for (const NavigationAgent* agent : agents)
    {
        EXPECT_LT(glm::length(At(*agent)), 10.0f);
    }
}

TEST_F(NavigationAgentTest, AgentOffTheMeshIsSnappedOnOrWaits)
{
    NavigationAgent& near = MakeAgent({60.0f, 0.0f});
    EXPECT_TRUE(near.IsOnMesh());
    EXPECT_NEAR(At(near).x, 49.5f, 0.6f) << "pulled onto the edge, inside the clearance";

    // Counted from here, so that only the second agent's warnings matter.
    Log::ResetCounts();
    NavigationAgent& far = MakeAgent({300.0f, 0.0f});
    EXPECT_FALSE(far.IsOnMesh());
    EXPECT_EQ(Log::Count(LogLevel::WARNING), 1u);
    EXPECT_FALSE(far.SetDestination({0.0f, 0.0f}));
    StepUntil([] { return false; }, 5);
    EXPECT_EQ(Log::Count(LogLevel::WARNING), 1u) << "one warning while it stays off";

    far.GetTransform().SetPosition({10.0f, 10.0f, 0.0f});
    surface->Step(STEP);
    EXPECT_TRUE(far.IsOnMesh()) << "moved onto the mesh, it joins";
    EXPECT_TRUE(far.SetDestination({0.0f, 0.0f}));
    // The agent is on the mesh by now, so the refusal comes from the target and not from the
    // agent.
    EXPECT_FALSE(far.SetDestination({300.0f, 300.0f})) << "no mesh near the target";
}

TEST_F(NavigationAgentTest, StoppedAgentHoldsAndResumes)
{
    NavigationAgent& agent = MakeAgent({-30.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({30.0f, 0.0f}));
    StepUntil([] { return false; }, 50);
    // IsStopped is a pause that keeps the path, so clearing it is enough to go on; Stop, further
    // down, drops the path.
    agent.IsStopped = true;
    StepUntil([] { return false; }, 50);
    EXPECT_LT(glm::length(agent.Velocity()), 0.1f);
    EXPECT_TRUE(agent.HasPath());
    const glm::vec2 held = At(agent);
    StepUntil([] { return false; }, 20);
    EXPECT_TRUE(Near(At(agent), held, 0.05f));

    agent.IsStopped = false;
    EXPECT_GT(StepUntil([&] { return !agent.HasPath(); }, 1000), 0);
    EXPECT_TRUE(Near(At(agent), {30.0f, 0.0f}, 0.5f));

    ASSERT_TRUE(agent.SetDestination({0.0f, 0.0f}));
    agent.Stop();
    EXPECT_FALSE(agent.HasPath());
    StepUntil([] { return false; }, 100);
    // Two seconds at full speed would have brought it from x 30 to about 10, so staying above 20
    // shows it did not carry on.
    EXPECT_GT(At(agent).x, 20.0f) << "stopped, it brakes instead of going on";
}

} // namespace
