// A scene with a navigation surface over a built 100 x 100 field around the origin, agents
// made on demand, and stepping at the fixed step until a condition holds.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/navigation/NavigationSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace navigation_test
{

inline constexpr float STEP = 0.02f;

class NavigationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
        surface = &scene.AddService(std::make_unique<engine::NavigationSurface>());
        surface->SetBounds({0.0f, 0.0f}, {100.0f, 100.0f});
        ASSERT_TRUE(surface->Build());
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    engine::NavigationAgent& MakeAgent(glm::vec2 at, float speed = 10.0f)
    {
        engine::GameObject& object = scene.CreateObject("Agent" + std::to_string(scene.ObjectCount()));
        object.GetTransform().SetPosition({at, 0.0f});
        engine::NavigationAgent& agent = object.AddComponent<engine::NavigationAgent>();
        agent.Speed = speed;
        agent.Acceleration = 40.0f;
        return agent;
    }

    static glm::vec2 At(const engine::NavigationAgent& agent)
    {
        return glm::vec2(agent.GetTransform().Position());
    }

    // Steps until `done` holds; the number of steps taken, or -1 after maxSteps.
    int StepUntil(const std::function<bool()>& done, int maxSteps, const std::function<void()>& eachStep = {})
    {
        for (int i = 1; i <= maxSteps; ++i)
        {
            surface->Step(STEP);
            if (eachStep)
                eachStep();
            if (done())
                return i;
        }
        return -1;
    }

    engine::Scene scene;
    engine::NavigationSurface* surface = nullptr;
};

inline bool Near(glm::vec2 a, glm::vec2 b, float tolerance) { return glm::distance(a, b) <= tolerance; }

} // namespace navigation_test
