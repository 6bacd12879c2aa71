/*
 * Draws the world three times without presenting it, setting the camera's size for each width and
 * running the keepers before each draw. The camera's size and the device's art settling are shared
 * with the normal frames, so both are put back at the end.
 */
#include "app/ZoomArtWarmUp.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/WorldRenderer.h"
#include "game/camera/KeepScreenSize.h"
#include "game/camera/SimpleCameraZoom.h"

#include <vector>

namespace app
{
namespace
{
constexpr SDL_Color M_CLEAR{0, 0, 0, 255};
} // namespace

void WarmUpZoomArt(engine::CameraFollow& rig, engine::WorldRenderer& world, engine::GraphicsDevice& device)
{
    engine::GameObject& object = rig.Object();
    engine::Camera* camera = object.GetComponent<engine::Camera>();
    const game::SimpleCameraZoom* zoom = object.GetComponent<game::SimpleCameraZoom>();
    if (!camera || !zoom || zoom->ZoomMinAmplitude <= 0.0f || zoom->ZoomMaxAmplitude < zoom->ZoomMinAmplitude)
        return;
    const float aspect = camera->Aspect();
    if (aspect <= 0.0f)
        return;
    std::vector<game::KeepScreenSize*> keepers;
    object.GetComponentsInChildren(keepers);

    const float shownSize = camera->OrthographicSize;
    device.SetArtSettling(false);
    // The shot shown now, and the zoom's two ends.
    for (const float width : {shownSize * 2.0f * aspect, zoom->ZoomMaxAmplitude, zoom->ZoomMinAmplitude})
    {
        // OrthographicSize is half the height shown: width 16 at aspect 2 gives 16 / 2 * 0.5 = 4,
        // and 4 * 2 * 2 is 16 again.
        camera->OrthographicSize = width / aspect * 0.5f;
        for (game::KeepScreenSize* keeper : keepers)
            keeper->LateUpdate();
        device.BeginFrame(M_CLEAR);
        world.Render(*camera);
    }
    device.SetArtSettling(true);
    camera->OrthographicSize = shownSize;
    // Runs after the size is restored, so that the keepers follow the restored shot.
    for (game::KeepScreenSize* keeper : keepers)
        keeper->LateUpdate();
}

} // namespace app
