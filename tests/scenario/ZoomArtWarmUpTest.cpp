// The zoom's art rasterised ahead: after the warm-up, the camera closing in from the play
// shot to the close-up (at the shot widths a 0.2 s zoom passes through on a 60 Hz and on a
// 185 Hz display) draws no art that was not already rasterised, and the camera and the
// backdrop are left as they were.
#include "GameSceneFixture.h"

#include "app/ZoomArtWarmUp.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/WorldRenderer.h"
#include "game/camera/KeepScreenSize.h"

#include <SDL.h>

#include <vector>

namespace
{

class ZoomArtWarmUpTest : public GameSceneFixture
{
protected:
    scene::SceneServiceOptions _serviceOptions() override
    {
        engine::GraphicsSettings settings;
        settings.Headless = true;
        settings.Width = 540;
        settings.Height = 960;
        EXPECT_TRUE(m_device.Open(settings));
        scene::SceneServiceOptions options;
        options.Device = &m_device;
        return options;
    }

    engine::Camera& Camera() const { return *m_game.Camera->Object().GetComponent<engine::Camera>(); }
    const game::SimpleCameraZoom& Zoom() const
    {
        return *m_game.Camera->Object().GetComponent<game::SimpleCameraZoom>();
    }
    engine::Transform& Backdrop() const
    {
        return m_game.Camera->Object().GetComponentInChildren<game::KeepScreenSize>()->GetTransform();
    }

    // Draws the world with the camera at each shot width, the backdrop rescaled as its
    // late-frame hook does in a frame of the zoom.
    void DrawZoom(const std::vector<float>& widths)
    {
        game::KeepScreenSize& keeper =
            *m_game.Camera->Object().GetComponentInChildren<game::KeepScreenSize>();
        for (float width : widths)
        {
            Camera().OrthographicSize = width / Camera().Aspect() * 0.5f;
            keeper.LateUpdate();
            m_device.BeginFrame(SDL_Color{0, 0, 0, 255});
            m_world->Render();
        }
    }

    // The shot widths of a zoom-in of `frames` equal frames, from the widest to the narrowest.
    std::vector<float> ZoomWidths(int frames) const
    {
        std::vector<float> widths;
        for (int i = 0; i <= frames; ++i)
            widths.push_back(Zoom().ZoomMaxAmplitude + (Zoom().ZoomMinAmplitude - Zoom().ZoomMaxAmplitude) *
                                                           static_cast<float>(i) /
                                                           static_cast<float>(frames));
        return widths;
    }

    engine::GraphicsDevice m_device;
};

TEST_F(ZoomArtWarmUpTest, TheZoomDrawsOnlyArtRasterisedAhead)
{
    Frames(1);
    app::WarmUpZoomArt(*m_game.Camera, *m_world, m_device);
    const std::size_t rasterised = m_device.ArtCacheSize();
    ASSERT_GT(rasterised, 0u);

    for (int frames : {12, 37}) // 0.2 s at 60 Hz and at 185 Hz
    {
        DrawZoom(ZoomWidths(frames));
        EXPECT_EQ(m_device.ArtCacheSize(), rasterised) << "a zoom of " << frames << " frames";
    }
}

TEST_F(ZoomArtWarmUpTest, LeavesTheCameraAndTheBackdropAsTheyWere)
{
    Frames(1);
    const float size = Camera().OrthographicSize;
    const glm::vec3 scale = Backdrop().LocalScale();

    app::WarmUpZoomArt(*m_game.Camera, *m_world, m_device);

    EXPECT_EQ(Camera().OrthographicSize, size);
    EXPECT_EQ(Backdrop().LocalScale(), scale);
}

} // namespace
