/*
 * Checks the life of a particle set: handed over whole, emitted at a steady rate, emitted as one
 * burst, and cleared and restarted with its object. Time advances only through explicit loop
 * frames, so each test chooses its steps to land before or after a lifetime ends. The first two
 * tests also draw, and so open the fixture's device; the others use local scenes and need none.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SdlColor.h"

#include "engine/render/RenderFixture.h"

#include <vector>

namespace
{

using enginetest::RenderFixture;
using enginetest::SameColor;

class ParticleSystemTest : public RenderFixture
{
protected:
    // The clock and the random generator are shared by the whole process; resetting both keeps a
    // test's result independent of those run before it. The device is left to each test, since
    // sizes differ.
    void SetUp() override
    {
        engine::Time::Reset();
        engine::Random::Seed(7);
    }

    engine::ParticleSystem& AddSystem()
    {
        auto& system = Scene.CreateObject("Particles").AddComponent<engine::ParticleSystem>();
        system.Stop(true); // each test sets it up, then plays
        return system;
    }
};

TEST_F(ParticleSystemTest, HandedOverBufferIsKeptWholeAndDrawn)
{
    Open(270, 480);
    auto& system = AddSystem();
    std::vector<engine::Particle> stars(3);
    const glm::vec4 colors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    for (int i = 0; i < 3; ++i)
    {
        // The stars stand at x = -4, 0 and 4. A 270x480 view shows about 5.6 units either side of
        // the centre, so all three are visible, 24 pixels wide each.
        stars[i].Position = {-4.0f + 4.0f * i, 3.0f, 0.0f};
        stars[i].Size = 1.0f;
        stars[i].Color = colors[i];
    }
    system.SetParticles(stars);
    ASSERT_EQ(system.GetParticles().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(system.GetParticles()[i].Position, stars[i].Position);

    // Handed-over particles without a lifetime stay, frame after frame, where they were put.
    engine::Loop loop(Scene);
    for (int frame = 0; frame < 10; ++frame)
        loop.Frame(0.1f);
    ASSERT_EQ(system.GetParticles().size(), 3u);
    DrawFrame();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameColor(PixelAt(stars[i].Position), engine::ToSdlColor(colors[i]))) << "star " << i;

    // A smaller buffer replaces the whole set.
    system.SetParticles(std::vector<engine::Particle>(1));
    EXPECT_EQ(system.GetParticles().size(), 1u);
}

TEST_F(ParticleSystemTest, SteadyEmissionReusesItsBuffer)
{
    Open(64, 64);
    auto& system = AddSystem();
    system.Looping = true;
    system.Rate = 200.0f;
    system.Lifetime = {0.2f, 0.4f};
    system.MaxParticles = 64;
    system.Play();
    engine::Loop loop(Scene);
    loop.Frame(0.02f);
    // Taken after one frame, when emission has begun. An unchanged address and capacity later mean
    // that the vector never reallocated, though particles kept dying and being replaced: 100
    // frames last about 1.7 s, against lifetimes of at most 0.4 s.
    const engine::Particle* buffer = system.GetParticles().data();
    const std::size_t capacity = system.GetParticles().capacity();
    std::size_t most = 0;
    for (int frame = 0; frame < 100; ++frame)
    {
        loop.Frame(1.0f / 60.0f);
        DrawFrame();
        most = std::max(most, system.GetParticles().size());
    }
    EXPECT_EQ(system.GetParticles().data(), buffer);
    EXPECT_EQ(system.GetParticles().capacity(), capacity);
    EXPECT_EQ(most, 64u); // 200 per second living up to 0.4 s would be 80: capped
}

TEST_F(ParticleSystemTest, FinishedBurstSwitchesItsObjectOffWhenAsked)
{
    struct Case
    {
        engine::ParticleStopAction Action;
        bool ActiveAfter;
    };
    for (const Case c :
         {Case{engine::ParticleStopAction::DEACTIVATE, false}, Case{engine::ParticleStopAction::NONE, true}})
    {
        // A fresh scene for each case keeps the first explosion out of the second.
        engine::Scene scene;
        engine::Loop loop(scene);
        auto& system = scene.CreateObject("Explosion").AddComponent<engine::ParticleSystem>();
        system.Stop(true);
        system.Burst = 12;
        system.Rate = 0.0f;
        system.Duration = 0.1f;
        system.Lifetime = {0.3f, 0.5f};
        system.StopAction = c.Action;
        system.Play();
        // Play emits the burst itself, before any frame runs.
        EXPECT_EQ(system.GetParticles().size(), 12u);

        // 0.25 s is past the 0.1 s duration but short of the shortest lifetime, 0.3 s, so every
        // spark is still alive. The five frames below bring the total to 0.75 s, beyond the
        // longest, 0.5 s. The stop action must wait for that last spark, not for the end of
        // emission.
        loop.Frame(0.25f);
        EXPECT_FALSE(system.IsPlaying()); // emission is over, the sparks still fly
        EXPECT_TRUE(system.IsAlive());
        EXPECT_TRUE(system.Object().ActiveSelf());
        for (int frame = 0; frame < 5; ++frame)
            loop.Frame(0.1f);
        EXPECT_FALSE(system.IsAlive());
        EXPECT_EQ(system.Object().ActiveSelf(), c.ActiveAfter);
    }
}

// No loop runs here: clearing on disable and the new burst on enable both have to happen within
// SetActive. Exactly 8 particles afterwards shows that none were left over from the first burst.
TEST_F(ParticleSystemTest, SwitchedOnAgainItStartsAfresh)
{
    engine::Scene scene;
    auto& system = scene.CreateObject("Explosion").AddComponent<engine::ParticleSystem>();
    system.Burst = 8;
    system.Play();
    ASSERT_EQ(system.GetParticles().size(), 8u);
    system.Object().SetActive(false);
    EXPECT_TRUE(system.GetParticles().empty());
    system.Object().SetActive(true); // plays on enable
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.GetParticles().size(), 8u);
}

} // namespace
