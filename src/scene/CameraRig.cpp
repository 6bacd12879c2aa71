/*
 * Builds the main camera with the follow, shake and zoom stages that act on it, added in that
 * order, all from one play shot width: it sets the camera's view height, the follow's width and
 * the zoom's wide end.
 */
#include "scene/CameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/GraphicsDevice.h"
#include "game/camera/CameraShake.h"
#include "game/camera/SimpleCameraZoom.h"

namespace scene
{

// Width over aspect gives the height, and half of that is the size: at 9:16 a shot 9 units wide is
// 9 / 0.5625 = 16 units high, so the result is 8.
float OrthographicSizeOfShot(float shotWidth)
{
    // The cast makes this a float division; between whole numbers 9 / 16 would be 0.
    constexpr float aspect = static_cast<float>(engine::GraphicsDevice::REFERENCE_WIDTH) /
                             engine::GraphicsDevice::REFERENCE_HEIGHT;
    return shotWidth / aspect * 0.5f;
}

engine::CameraFollow& BuildCameraRig(engine::Scene& scene, const CameraSettings& settings,
                                     engine::Transform& target)
{
    engine::GameObject& rig = scene.CreateObject("MainCamera");
    rig.AddComponent<engine::Camera>().OrthographicSize = OrthographicSizeOfShot(settings.PlayShotWidth);
    auto& follow = rig.AddComponent<engine::CameraFollow>();
    follow.Target = &target;
    follow.ShotWidth = settings.PlayShotWidth;
    follow.Damping = settings.Damping;
    follow.Snap();
    rig.AddComponent<game::CameraShake>(); // after the follow: it shakes where the follow put the camera

    auto& zoom = rig.AddComponent<game::SimpleCameraZoom>();
    zoom.ZoomInDuration = settings.ZoomInDuration;
    zoom.ZoomOutDuration = settings.ZoomOutDuration;
    zoom.ZoomMaxAmplitude = settings.PlayShotWidth;
    zoom.ZoomMinAmplitude = settings.CloseUpShotWidth;
    zoom.VirtualCameraZoom = &follow;
    return follow;
}

} // namespace scene
