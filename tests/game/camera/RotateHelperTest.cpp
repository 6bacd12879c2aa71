// The decorative spin: speeds drawn once at start, turned about the object's own axes.
#include "game/camera/RotateHelper.h"

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(RotateHelperTest, TurnsByTheDrawnSpeedsAboutItsOwnAxes)
{
    struct Case
    {
        const char* name;
        game::MinMaxPair x, y, z;
        glm::quat start;
        // The spin stands on the right of the start rotation, which turns the object about its own
        // axes; the other way round it would turn about the world's.
        glm::quat expected; // after one second
    };
    const glm::vec3 X(1, 0, 0), Z(0, 0, 1);
    const glm::quat none(1, 0, 0, 0);
    const glm::quat tilted = glm::angleAxis(glm::radians(90.0f), X);
    // Each range that is not zero is one wide, and the expected angle uses its lower end: {30, 31}
    // has to draw 30, never 31.
    const Case cases[] = {
        {"z only", {}, {}, {30, 31}, none, glm::angleAxis(glm::radians(30.0f), Z)},
        {"still with zero ranges", {}, {}, {}, none, none},
        {"x only", {45, 46}, {}, {}, none, glm::angleAxis(glm::radians(45.0f), X)},
        // Its own z, turned by the tilt, is the world's -y.
        {"z of a tilted object",
         {},
         {},
         {-60, -59},
         tilted,
         tilted * glm::angleAxis(glm::radians(-60.0f), Z)},
    };
    for (const Case& c : cases)
    {
        engine::Time::Reset();
        engine::Scene scene;
        engine::Loop loop{scene};
        engine::GameObject& object = scene.CreateObject("Deco");
        object.GetTransform().SetLocalRotation(c.start);
        auto& spin = object.AddComponent<game::RotateHelper>();
        spin.SpeedX = c.x;
        spin.SpeedY = c.y;
        spin.SpeedZ = c.z;
        // Ten frames of 0.1 s make the one second; a speed drawn anew or scaled wrongly in a frame
        // would miss the angle.
        for (int i = 0; i < 10; ++i)
            loop.Frame(0.1f);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(object.GetTransform().LocalRotation(), c.expected)), 1.0f, 1e-5f)
            << c.name;
    }
}

} // namespace
