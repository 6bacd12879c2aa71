#include "app/ZoomArtWarmUp.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/WorldRenderer.h"
#include "game/camera/KeepScreenSize.h"
#include "game/camera/SimpleCameraZoom.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app
{
namespace
{
// Art is rasterised at 4 size steps per octave: sampling the zoom at twice that rate
// lands in every step however the steps fall.
constexpr float M_SAMPLES_PER_OCTAVE = 8.0f;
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
    const float octaves = std::log2(zoom->ZoomMaxAmplitude / zoom->ZoomMinAmplitude);
    const int samples = static_cast<int>(std::ceil(octaves * M_SAMPLES_PER_OCTAVE));
    for (int i = 0; i <= samples; ++i)
    {
        const float width = zoom->ZoomMaxAmplitude * std::exp2(-octaves * static_cast<float>(i) /
                                                               static_cast<float>(std::max(samples, 1)));
        camera->OrthographicSize = width / aspect * 0.5f;
        for (game::KeepScreenSize* keeper : keepers)
            keeper->LateUpdate();
        device.BeginFrame(M_CLEAR);
        world.Render(*camera);
    }
    camera->OrthographicSize = shownSize;
    for (game::KeepScreenSize* keeper : keepers)
        keeper->LateUpdate();
}

} // namespace app
