// The endless strip: it slides along its own y axis and jumps on once down at its lower
// depth.
#include "game/camera/ScrollBackground.h"

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

namespace
{

TEST(ScrollBackgroundTest, SlidesAlongItsOwnYAndJumpsByTheOffsetOnceAtItsLowerDepth)
{
    struct Case
    {
        const char* name;
        glm::vec3 start;
        float tiltX;        // degrees about x: 90 turns its y axis towards +z
        glm::vec3 expected; // after one frame of 0.1 s with the defaults
    };
    const Case cases[] = {
        {"flat, above the lower depth", {0.0f, 5.0f, 0.0f}, 0.0f, {0.0f, 4.8f, 0.0f}},
        {"flat, at the lower depth: same frame jump", {0.0f, 5.0f, -20.0f}, 0.0f, {0.0f, 44.8f, -20.0f}},
        {"tilted, not down yet", {0.0f, 0.0f, -19.0f}, 90.0f, {0.0f, 0.0f, -19.2f}},
        {"tilted, reaching the lower depth", {0.0f, 0.0f, -19.9f}, 90.0f, {0.0f, 0.0f, 19.9f}},
    };
    for (const Case& c : cases)
    {
        engine::Time::Reset();
        engine::Scene scene;
        engine::Loop loop{scene};
        engine::Transform& strip = scene.CreateObject("Strip").GetTransform();
        strip.SetPosition(c.start);
        strip.SetRotation(glm::angleAxis(glm::radians(c.tiltX), glm::vec3(1.0f, 0.0f, 0.0f)));
        strip.Owner().AddComponent<game::ScrollBackground>();
        loop.Frame(0.1f);
        const glm::vec3 at = strip.Position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f) << c.name;
    }
}

} // namespace
