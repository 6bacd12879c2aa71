// A headless world to draw in: an off-screen device of a chosen size, a scene with its
// world renderer and a main camera at the origin.
#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/WorldRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace enginetest
{

class RenderFixture : public ::testing::Test
{
protected:
    static constexpr SDL_Color BACKGROUND{7, 11, 26, 255};

    // Opens the device at w×h and builds the scene's renderer and camera.
    void Open(int w, int h, float orthographicSize = 10.0f)
    {
        engine::GraphicsSettings settings;
        settings.Headless = true;
        settings.Width = w;
        settings.Height = h;
        ASSERT_TRUE(Device.Open(settings));
        Renderer = &Scene.AddService(std::make_unique<engine::WorldRenderer>(Device));
        MainCamera = &Scene.CreateObject("Camera").AddComponent<engine::Camera>();
        MainCamera->OrthographicSize = orthographicSize;
    }

    void DrawFrame()
    {
        Device.BeginFrame(BACKGROUND);
        Renderer->Render();
    }

    // The colour drawn at an output pixel.
    SDL_Color Pixel(int x, int y) const
    {
        Uint8 rgba[4] = {};
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(Device.Renderer(), &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
        return SDL_Color{rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    SDL_Color PixelAt(glm::vec3 world) const
    {
        const glm::vec2 screen = MainCamera->WorldToScreen(world);
        return Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    engine::GraphicsDevice Device; // declared first: outlives the scene and its renderer
    engine::Scene Scene;
    engine::WorldRenderer* Renderer = nullptr;
    engine::Camera* MainCamera = nullptr;
};

// Colour channels match within a small rounding tolerance.
inline ::testing::AssertionResult SameColor(SDL_Color actual, SDL_Color expected, int tolerance = 2)
{
    auto near = [&](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << "), expected ("
           << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
}

} // namespace enginetest
