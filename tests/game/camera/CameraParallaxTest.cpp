// Layered backgrounds following the camera's steps, each by its own scale, eased by the
// smoothing.
#include "game/camera/CameraParallax.h"

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace
{

using game::CameraParallax;

class CameraParallaxTest : public ::testing::Test
{
protected:
    CameraParallaxTest()
    {
        // The clock is shared by the whole program, so it is reset before any frame runs.
        engine::Time::Reset();
        camera = &scene.CreateObject("MainCamera").GetTransform();
        camera->Owner().AddComponent<engine::Camera>();
        camera->SetPosition({10.0f, 5.0f, -10.0f}); // not at the origin when the layers start
        far = &scene.CreateObject("Far").GetTransform();
        near = &scene.CreateObject("Near").GetTransform();
        far->SetPosition({1.0f, 2.0f, 0.0f});
        near->SetPosition({-3.0f, 0.0f, 0.0f});
        parallax = &scene.CreateObject("Parallax").AddComponent<CameraParallax>();
        // The two lists are paired by index: far gets -0.5 and near gets 0.25. The camera itself
        // is not handed over; the first test expects the component to have found it.
        parallax->backgrounds = {far, near};
        parallax->parallaxScales = {-0.5f, 0.25f};
    }

    engine::Scene scene;
    engine::Loop loop{scene};
    engine::Transform* camera = nullptr;
    engine::Transform* far = nullptr;
    engine::Transform* near = nullptr;
    CameraParallax* parallax = nullptr;
};

TEST_F(CameraParallaxTest, EachLayerMovesByItsScaleOfTheCameraStep)
{
    // 100 times a frame of 0.02 s is 2, more than the whole way, yet the layers must land exactly
    // on their targets. The share covered is thus held at 1 and never overshoots.
    parallax->smoothing = 100.0f; // the whole way every frame
    loop.Frame(0.02f);
    EXPECT_EQ(parallax->cam, camera);
    EXPECT_EQ(far->Position(), glm::vec3(1.0f, 2.0f, 0.0f))
        << "no step yet: the start is where the camera was";

    // Each layer moves by the step times its scale, with the sign turned. Far goes from (1, 2) by
    // (+2, -1) to (3, 1), near from (-3, 0) by (-1, +0.5) to (-4, 0.5), and z stays.
    camera->SetPosition({14.0f, 3.0f, -10.0f}); // a step of (4, -2)
    loop.Frame(0.02f);
    EXPECT_EQ(far->Position(), glm::vec3(3.0f, 1.0f, 0.0f)) << "a negative scale goes along with the camera";
    EXPECT_EQ(near->Position(), glm::vec3(-4.0f, 0.5f, 0.0f)) << "a positive one against it";
    EXPECT_EQ(parallax->previousCamPos, camera->Position());

    loop.Frame(0.02f);
    EXPECT_EQ(far->Position(), glm::vec3(3.0f, 1.0f, 0.0f)) << "a still camera leaves the layers still";
}

TEST_F(CameraParallaxTest, SmoothingTimesTheFrameIsTheShareOfTheWayCoveredEachFrame)
{
    parallax->smoothing = 5.0f;
    loop.Frame(0.1f);
    camera->SetPosition({14.0f, 5.0f, -10.0f});
    // The share is 5 x 0.1 = 0.5, so x goes from 1 to 2 on its way to 3. The camera kept its y, so
    // y stays at 2.
    loop.Frame(0.1f); // half of the way to (3, 2)
    EXPECT_NEAR(far->Position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(far->Position().y, 2.0f, 1e-5f);
}

TEST_F(CameraParallaxTest, ABackgroundWithoutAScaleStaysPut)
{
    // One scale for two backgrounds: far still has its own at index 0, while near at index 1 has
    // none and must be skipped without reading past the list.
    parallax->parallaxScales = {-0.5f};
    parallax->smoothing = 100.0f;
    loop.Frame(0.02f);
    camera->SetPosition({14.0f, 3.0f, -10.0f});
    loop.Frame(0.02f);
    EXPECT_EQ(far->Position(), glm::vec3(3.0f, 1.0f, 0.0f));
    EXPECT_EQ(near->Position(), glm::vec3(-3.0f, 0.0f, 0.0f));
}

} // namespace
