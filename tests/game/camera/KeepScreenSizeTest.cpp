// The backdrop under the camera keeps its size on screen through a zoom of the rig.
#include "game/camera/KeepScreenSize.h"

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"

#include <gtest/gtest.h>

namespace
{

TEST(KeepScreenSizeTest, AZoomedRigLeavesTheBackdropTheSameOnScreen)
{
    engine::Time::Reset();
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::GameObject& rig = scene.CreateObject("MainCamera");
    auto& camera = rig.AddComponent<engine::Camera>();
    camera.OrthographicSize = 20.0f;
    auto& follow = rig.AddComponent<engine::CameraFollow>();
    engine::GameObject& backdrop = scene.CreateObject("Backdrop", &rig.GetTransform());
    auto& keep = backdrop.AddComponent<game::KeepScreenSize>();
    keep.Camera = &camera;
    engine::Transform& cloud = scene.CreateObject("Cloud", &backdrop.GetTransform()).GetTransform();
    cloud.SetLocalPosition({8.0f, -6.0f, 0.0f});

    // Shot widths of the play view and of the close-up; a 9:16 view at 1080 x 1920.
    for (const float shotWidth : {22.5f, 5.0f, 11.25f})
    {
        follow.ShotWidth = shotWidth;
        loop.Frame(0.02f);
        const engine::CameraView view = camera.View();
        const glm::vec2 offset = view.WorldToScreen(glm::vec2(cloud.Position())) - view.ScreenCentre;
        EXPECT_NEAR(offset.x, 8.0f * 48.0f, 0.01f) << "shot " << shotWidth;
        EXPECT_NEAR(offset.y, 6.0f * 48.0f, 0.01f) << "shot " << shotWidth;
        EXPECT_NEAR(cloud.LossyScale().x * view.PixelsPerUnit, 48.0f, 1e-3f) << "shot " << shotWidth;
    }
}

} // namespace
