// The star field: built at the first frame of play to cover the map inside its margin,
// then carried along at its parallax factor of the camera's position, rebuilt after any
// other state.
#include "game/camera/Starfield.h"
#include "game/core/GameState.h"
#include "game/session/GameSession.h"
#include "scene/SceneServices.h"
#include "support/LevelStateTestWriter.h"

#include "game/flow/GameManager.h"
#include "game/world/LevelGenerator.h"

#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>

namespace
{

using game::GameManager;
using game::GameState;
using game::LevelGenerator;
using game::Starfield;

// No expected value depends on this step: the field's place comes from the camera's position, not
// from elapsed time.
constexpr float M_FRAME = 0.02f;

// Sets up a camera and a star field with its particle system in a fresh scene, with the session in
// play but no frame run yet. The first frame a test runs is therefore the one that builds the
// field, and following the camera starts with the frame after it.
class StarfieldTest : public ::testing::Test
{
protected:
    StarfieldTest()
    {
        engine::Time::Reset();
        // A fixed seed repeats the same scatter on each run, which the checks on how far the stars
        // spread rely on.
        engine::Random::Seed(11);
        game::LevelStateTestWriter::Of(Session).State = GameState::PLAYING;
        // 100 x 80 beyond the centre: 110 x 70 inside the 45 margin.
        Session.LevelBounds.SetMinMax({-100.0f, -80.0f, 0.0f}, {100.0f, 80.0f, 0.0f});
        camera = &scene.CreateObject("MainCamera").GetTransform();
        camera->Owner().AddComponent<engine::Camera>();
        engine::GameObject& object = scene.CreateObject("Starfield");
        // Neither at the origin nor at depth 0, so the tests can tell an untouched field from one
        // that has followed the camera, and can see that its depth of 2 is kept.
        object.GetTransform().SetPosition({3.0f, -4.0f, 2.0f});
        particles = &object.AddComponent<engine::ParticleSystem>();
        particles->PlayOnEnable = false;
        // Star positions are then relative to the object: moving the object carries the stars
        // along, and the tests can compare them with the field's half sizes directly.
        particles->WorldSpace = false;
        field = &object.AddComponent<Starfield>();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            loop.Frame(M_FRAME);
    }
    glm::vec3 FieldPosition() const { return field->GetTransform().Position(); }

    engine::Scene scene;
    engine::Loop loop{scene};
    game::GameSession& Session =
        *scene::AddSceneServices(scene, loop, {}, {}).Session; // a fresh run for every test
    engine::Transform* camera = nullptr;
    engine::ParticleSystem* particles = nullptr;
    Starfield* field = nullptr;
};

TEST_F(StarfieldTest, FirstFrameOfPlayScattersEveryStarOverTheMapInsideItsMargin)
{
    // Following from here would put the field at a multiple of (20, 10), which is never (3, -4),
    // so a move in the build frame shows whatever the factor is.
    camera->SetPosition({20.0f, 10.0f, -10.0f});
    Frames(1);

    ASSERT_TRUE(field->IsInited());
    EXPECT_FLOAT_EQ(field->FieldWidth, 110.0f);
    EXPECT_FLOAT_EQ(field->FieldHeight, 70.0f);
    EXPECT_FLOAT_EQ(field->xOffset, 55.0f);
    EXPECT_FLOAT_EQ(field->yOffset, 35.0f);
    EXPECT_EQ(FieldPosition(), glm::vec3(3.0f, -4.0f, 2.0f)) << "the build frame does not move the field";

    const std::vector<engine::Particle>& stars = particles->GetParticles();
    ASSERT_EQ(stars.size(), 100u);
    // Starts inside out, so the first star replaces both corners.
    glm::vec2 low(1e9f), high(-1e9f);
    for (const engine::Particle& star : stars)
    {
        low = glm::min(low, glm::vec2(star.Position));
        high = glm::max(high, glm::vec2(star.Position));
        EXPECT_GE(star.Size, 0.05f - 1e-6f);
        EXPECT_LE(star.Size, 0.15f + 1e-6f);
        EXPECT_EQ(star.Color, glm::vec4(1.0f)) << "white without Colorize";
        EXPECT_LE(star.Lifetime, 0.0f) << "a star stays until the next build";
    }
    // In the object's space, so centred on the field object, and spread to its edges.
    EXPECT_GE(low.x, -55.0f);
    EXPECT_LE(high.x, 55.0f);
    EXPECT_GE(low.y, -35.0f);
    EXPECT_LE(high.y, 35.0f);
    // At least one star must lie in the outer 10 units on each side; a scatter bunched in the
    // middle would pass the limits above but fail here.
    EXPECT_LT(low.x, -45.0f);
    EXPECT_GT(high.x, 45.0f);
    EXPECT_LT(low.y, -25.0f);
    EXPECT_GT(high.y, 25.0f);
}

TEST_F(StarfieldTest, FollowsTheCameraByItsParallaxFactorKeepingItsOwnDepth)
{
    struct Case
    {
        float factor;
        glm::vec3 expected; // with the camera at (10, -6)
    };
    // The place is the camera's position times the factor, not a shift from where the field began:
    // factor 0 gives (0, 0), not (3, -4).
    const Case cases[] = {
        {0.5f, {5.0f, -3.0f, 2.0f}}, {0.0f, {0.0f, 0.0f, 2.0f}}, {1.0f, {10.0f, -6.0f, 2.0f}}};
    for (const Case& c : cases)
    {
        field->ParallaxFactor = c.factor;
        camera->SetPosition({0.0f, 0.0f, -10.0f});
        // In the first case one frame builds the field and the second follows the camera; later
        // cases find it already built.
        Frames(2);
        camera->SetPosition({10.0f, -6.0f, -10.0f});
        Frames(1);
        EXPECT_EQ(FieldPosition(), c.expected) << "factor " << c.factor;
    }

    // Half the factor, half the way: a step of the camera moves the field half as far.
    field->ParallaxFactor = 0.5f;
    // The last case left the field at factor 1, on (10, -6). This frame brings it to (5, -3), so
    // the difference below measures the camera's step alone and not the change of factor.
    Frames(1);
    const glm::vec3 before = FieldPosition();
    camera->SetPosition(camera->Position() + glm::vec3(8.0f, 4.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(FieldPosition() - before, glm::vec3(4.0f, 2.0f, 0.0f));
}

TEST_F(StarfieldTest, AnotherStateForgetsTheFieldAndTheNextPlayRebuildsItInTheSameBuffer)
{
    field->ParallaxFactor = 0.5f;
    Frames(1);
    ASSERT_TRUE(field->IsInited());
    const engine::Particle* buffer = field->Stars.data();
    // A copy, since the rebuild writes new stars into the same buffer.
    const glm::vec3 firstStar = particles->GetParticles().front().Position;

    game::LevelStateTestWriter::Of(Session).State = GameState::GAMEOVER;
    Frames(1);
    EXPECT_FALSE(field->IsInited());
    const glm::vec3 parked = FieldPosition();
    camera->SetPosition({30.0f, 30.0f, -10.0f});
    Frames(3);
    EXPECT_EQ(FieldPosition(), parked) << "out of play the field stays where it was";

    // The next level's map is larger.
    Session.LevelBounds.SetMinMax({-150.0f, -150.0f, 0.0f}, {150.0f, 150.0f, 0.0f});
    // Set after the new bounds, because the first frame of play reads them: 150 less the margin of
    // 45 is 105 each way, so 210 across.
    game::LevelStateTestWriter::Of(Session).State = GameState::PLAYING;
    Frames(1);
    EXPECT_TRUE(field->IsInited());
    EXPECT_FLOAT_EQ(field->FieldWidth, 210.0f);
    EXPECT_FLOAT_EQ(field->FieldHeight, 210.0f);
    EXPECT_EQ(field->Stars.data(), buffer) << "the star buffer is made once";
    EXPECT_EQ(field->Stars.size(), 100u);
    EXPECT_NE(particles->GetParticles().front().Position, firstStar) << "a fresh random field";
    // The frame after the rebuild follows again: half of the camera's (30, 30).
    Frames(1);
    EXPECT_EQ(FieldPosition(), glm::vec3(15.0f, 15.0f, 2.0f));
}

TEST_F(StarfieldTest, ColorizedStarsRedderTheSmallerTheyAre)
{
    field->Colorize = true;
    field->StarSize = 0.2f;
    field->StarSizeRange = 0.4f;
    Frames(1);
    const std::vector<engine::Particle>& stars = particles->GetParticles();
    ASSERT_FALSE(stars.empty());
    for (const engine::Particle& star : stars)
    {
        // The size is StarSize times a draw from 0.6 to 1.4, so taking off the spread of 0.4
        // leaves 0.2 to 1. A star of 0.28 gives 1 and is white; one of 0.12 gives 0.2 and is the
        // reddest.
        const float c = star.Size / 0.2f - 0.4f; // its size draw, less the spread
        EXPECT_FLOAT_EQ(star.Color.r, 1.0f);
        EXPECT_NEAR(star.Color.g, c, 1e-5f);
        EXPECT_NEAR(star.Color.b, c, 1e-5f);
        EXPECT_FLOAT_EQ(star.Color.a, 1.0f);
        EXPECT_GE(c, 0.2f - 1e-5f);
        EXPECT_LE(c, 1.0f + 1e-5f);
    }
}

TEST_F(StarfieldTest, AMapNoLargerThanItsMarginPutsEveryStarOnTheObject)
{
    // 40 less the margin of 45 is below zero; the size is held at 0 instead of turning negative,
    // so every star lands on the object's own origin.
    Session.LevelBounds.SetMinMax({-40.0f, -40.0f, 0.0f}, {40.0f, 40.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(field->FieldWidth, 0.0f);
    EXPECT_EQ(field->FieldHeight, 0.0f);
    for (const engine::Particle& star : particles->GetParticles())
        EXPECT_EQ(star.Position, glm::vec3(0.0f));
}

} // namespace
