// The fixed star cloud: every star inside the sphere around its object, handed over once.
#include "game/camera/StarfieldServices.h"

#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace
{

TEST(StarfieldServicesTest, StartFillsTheSphereAroundTheObjectOnceWithSmallWhiteStars)
{
    engine::Time::Reset();
    // A fixed seed makes the scatter the same on each run, which the check on the farthest star
    // depends on.
    engine::Random::Seed(5);
    engine::Scene scene;
    engine::Loop loop{scene};
    // A world-space system: the cloud sits around the object's place at start.
    engine::GameObject& object = scene.CreateObject("Universe");
    object.GetTransform().SetPosition({50.0f, -20.0f, 0.0f});
    auto& particles = object.AddComponent<engine::ParticleSystem>();
    particles.PlayOnEnable = false;
    auto& cloud = object.AddComponent<game::StarfieldServices>();
    // The size acts as the sphere's radius: the distances below are held against 4, not 2.
    cloud.universeSize = 4;

    loop.Frame(0.02f);
    // The test never assigns this pointer; the component has found the system on its own object by
    // the end of the first frame.
    ASSERT_EQ(cloud.particleSystem, &particles);
    ASSERT_EQ(particles.GetParticles().size(), 1000u);
    float farthest = 0.0f;
    for (const engine::Particle& star : particles.GetParticles())
    {
        farthest = std::max(farthest, glm::length(star.Position - glm::vec3(50.0f, -20.0f, 0.0f)));
        EXPECT_FLOAT_EQ(star.Size, 0.05f);
        EXPECT_EQ(star.Color, glm::vec4(1.0f));
    }
    // The small slack absorbs float rounding, since the stars lie about 50 units from the origin
    // and the centre is subtracted again.
    EXPECT_LE(farthest, 4.0f + 1e-4f);
    EXPECT_GT(farthest, 3.5f) << "the stars reach out to the sphere's edge";

    const glm::vec3 first = particles.GetParticles().front().Position;
    // Moving the object away shows both things at once: stars tied to it would shift, and a second
    // fill would change the count or the first position.
    object.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 10; ++i)
        loop.Frame(0.02f);
    EXPECT_EQ(particles.GetParticles().size(), 1000u);
    EXPECT_EQ(particles.GetParticles().front().Position, first) << "placed at start only";
}

} // namespace
