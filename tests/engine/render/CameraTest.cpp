/*
 * Checks how a camera maps between world, screen and viewport coordinates, how a following camera
 * frames its target, and which camera counts as the main one. The parameterised tests run once per
 * window shape, each opening a headless device through the fixture before using its scene and
 * camera. The follow test advances the scene through a loop, while the main-camera tests build a
 * bare scene with no renderer.
 */
#include "engine/render/Camera.h"

#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/render/CameraFollow.h"

#include "engine/render/RenderFixture.h"

namespace
{

using enginetest::RenderFixture;

struct WindowCase
{
    int W, H;
    // In output pixels. For 1000x1000, a 9:16 area of full height is 562.5 wide, expected as 563,
    // and the left bar is 218 of the remaining 437.
    SDL_Rect Viewport; // expected letterbox
};
const WindowCase WINDOWS[] = {
    {540, 960, {0, 0, 540, 960}},      // the game's own shape: no bars
    {1000, 1000, {218, 0, 563, 1000}}, // square: bars left and right
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CameraTest : public RenderFixture, public ::testing::WithParamInterface<WindowCase>
{};

TEST_P(CameraTest, WorldAndScreenRoundTripInsideTheLetterbox)
{
    const WindowCase& window = GetParam();
    Open(window.W, window.H, 10.0f);
    // Off the origin, so a conversion that ignored the camera's position would fail.
    MainCamera->GetTransform().SetPosition({3.0f, 4.0f, -10.0f});

    const SDL_Rect viewport = MainCamera->ViewportRect();
    EXPECT_EQ(viewport.x, window.Viewport.x);
    EXPECT_EQ(viewport.y, window.Viewport.y);
    EXPECT_EQ(viewport.w, window.Viewport.w);
    EXPECT_EQ(viewport.h, window.Viewport.h);

    // The camera's position sits at the viewport's centre; 10 units above it at its top edge.
    const glm::vec2 centre = MainCamera->WorldToScreen({3.0f, 4.0f, 0.0f});
    EXPECT_FLOAT_EQ(centre.x, viewport.x + viewport.w * 0.5f);
    EXPECT_FLOAT_EQ(centre.y, viewport.y + viewport.h * 0.5f);
    EXPECT_NEAR(MainCamera->WorldToScreen({3.0f, 14.0f, 0.0f}).y, viewport.y, 1e-3);
    // An orthographic size of 10 is half the visible height, so 20 units span the viewport: 960 /
    // 20 = 48 pixels per unit, or 50 in the square window.
    EXPECT_FLOAT_EQ(MainCamera->PixelsPerUnit(), window.Viewport.h / 20.0f);

    // The last two points lie outside the visible width, so the conversions must not clamp. Each
    // has z = 0 because the way back lands on that plane.
    for (const glm::vec3 world : {glm::vec3(3, 4, 0), glm::vec3(-7.5f, 12.25f, 0), glm::vec3(100, -40, 0)})
    {
        const glm::vec3 back = MainCamera->ScreenToWorld(MainCamera->WorldToScreen(world));
        EXPECT_NEAR(back.x, world.x, 1e-3);
        EXPECT_NEAR(back.y, world.y, 1e-3);
        EXPECT_EQ(back.z, 0.0f);
    }

    // The viewport's corners are the visible rectangle's corners, and 0..1 in viewport terms.
    const engine::CameraView view = MainCamera->View();
    // Screen y grows downwards and world y upwards, so the top left pairs the smallest x with the
    // largest y.
    const glm::vec3 topLeft = MainCamera->ScreenToWorld({float(viewport.x), float(viewport.y)});
    EXPECT_NEAR(topLeft.x, view.VisibleMin.x, 1e-3);
    EXPECT_NEAR(topLeft.y, view.VisibleMax.y, 1e-3);
    EXPECT_NEAR(view.VisibleMax.y - view.VisibleMin.y, 20.0f, 1e-4);
    const glm::vec2 corner =
        MainCamera->ScreenToViewport({float(viewport.x + viewport.w), float(viewport.y)});
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 0.0f);
    // Only the square window has side bars: there x = 1 gives (1 - 218) / 563, about -0.39.
    if (viewport.x > 0)
    {
        EXPECT_LT(MainCamera->ScreenToViewport({1.0f, 1.0f}).x, 0.0f); // in the left bar
    }
}

TEST_P(CameraTest, FollowShowsTheShotWidthAndSitsOnTheTarget)
{
    const WindowCase& window = GetParam();
    Open(window.W, window.H);
    engine::Time::Reset();
    engine::Loop loop(Scene);
    engine::GameObject& ship = Scene.CreateObject("Ship");
    ship.GetTransform().SetPosition({12.0f, -5.0f, 0.0f});
    MainCamera->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& follow = MainCamera->Object().AddComponent<engine::CameraFollow>();
    follow.Target = &ship.GetTransform();

    for (const float shotWidth : {40.0f, 5.0f})
    {
        follow.ShotWidth = shotWidth;
        loop.Frame(0.02f);
        const engine::CameraView view = MainCamera->View();
        EXPECT_NEAR(view.VisibleMax.x - view.VisibleMin.x, shotWidth, 1e-3) << window.W << "x" << window.H;
        // With damping not yet set, one frame lands exactly on the target in x and y; the camera
        // keeps its own z of -10.
        EXPECT_EQ(MainCamera->GetTransform().Position(), glm::vec3(12.0f, -5.0f, -10.0f));
    }

    // With damping the camera closes part of the gap each frame, never overshooting.
    follow.Damping = 0.5f;
    ship.GetTransform().SetPosition({22.0f, -5.0f, 0.0f});
    loop.Frame(0.1f);
    const float x = MainCamera->GetTransform().Position().x;
    // The gap is 10 units, from 12 to 22: this frame must close more than 0.5 of it but less than
    // half.
    EXPECT_GT(x, 12.5f);
    EXPECT_LT(x, 17.0f);
    // Takes effect at once, without another frame and despite the damping.
    follow.Snap();
    EXPECT_FLOAT_EQ(MainCamera->GetTransform().Position().x, 22.0f);
}

// Names each case by its size, such as 540x960; names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, CameraTest, ::testing::ValuesIn(WINDOWS), [](const auto& info) {
    return std::to_string(info.param.W) + "x" + std::to_string(info.param.H);
});

TEST(CameraMainTest, IsTheEnabledCameraMarkedMain)
{
    engine::Scene scene;
    auto& overlay = scene.CreateObject("Overlay").AddComponent<engine::Camera>();
    // Cleared by hand because a new camera starts as main, as the next one shows.
    overlay.IsMain = false;
    auto& main = scene.CreateObject("Main").AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(), &main);
    main.Object().SetActive(false);
    // The overlay is still active, but an unmarked camera is no fallback.
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    main.Object().SetActive(true);
    EXPECT_EQ(engine::Camera::Main(), &main);

    // Without a world renderer the camera answers for the 1080×1920 reference screen.
    EXPECT_EQ(main.ViewportRect().w, 1080);
    EXPECT_EQ(main.ViewportRect().h, 1920);
}

TEST(CameraMainTest, ForgottenWhenTheSceneGoes)
{
    {
        engine::Scene scene;
        scene.CreateObject("Main").AddComponent<engine::Camera>();
        EXPECT_NE(engine::Camera::Main(), nullptr);
    }
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

} // namespace
