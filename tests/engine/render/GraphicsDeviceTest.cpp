#include "engine/render/GraphicsDevice.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

namespace
{

using engine::GraphicsDevice;
using engine::GraphicsSettings;
using engine::Log;
using engine::LogLevel;

GraphicsSettings _headless(int w, int h)
{
    GraphicsSettings settings;
    settings.Headless = true;
    settings.Width = w;
    settings.Height = h;
    return settings;
}

TEST(GraphicsDeviceTest, ViewportIsTheCentredPortraitRectangle)
{
    struct Case
    {
        int W, H;
        SDL_Rect Expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // exactly 9:16
        {1000, 1000, {218, 0, 563, 1000}}, // square: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // taller: bars above and below
    };
    for (const Case& c : cases)
    {
        GraphicsDevice device;
        ASSERT_TRUE(device.Open(_headless(c.W, c.H)));
        EXPECT_EQ(device.OutputSize(), glm::ivec2(c.W, c.H));
        const SDL_Rect r = device.ViewportRect();
        EXPECT_EQ(r.x, c.Expected.x) << c.W << "x" << c.H;
        EXPECT_EQ(r.y, c.Expected.y) << c.W << "x" << c.H;
        EXPECT_EQ(r.w, c.Expected.w) << c.W << "x" << c.H;
        EXPECT_EQ(r.h, c.Expected.h) << c.W << "x" << c.H;
    }
}

TEST(GraphicsDeviceTest, ArtIsRasterisedOncePerPathAndSize)
{
    GraphicsDevice device;
    ASSERT_TRUE(device.Open(_headless(64, 64)));
    SDL_Texture* a = device.Art("engine/test-disc.svg", 32, 32);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(device.Art("engine/test-disc.svg", 32, 32), a);
    EXPECT_EQ(device.ArtCacheSize(), 1u);

    SDL_Texture* b = device.Art("engine/test-disc.svg", 16, 32);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    int w = 0, h = 0;
    SDL_QueryTexture(b, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 16); // fitted inside the box, keeping the art's square shape
    EXPECT_EQ(h, 16);
    EXPECT_EQ(device.ArtCacheSize(), 2u);
}

TEST(GraphicsDeviceTest, ZoomSweepFillsTheCacheWithFewSizes)
{
    GraphicsDevice device;
    ASSERT_TRUE(device.Open(_headless(64, 64)));
    // A zoom from 20 to 160 pixels in small steps, as a camera ramp draws it frame by frame.
    for (float pixels = 20.0f; pixels <= 160.0f; pixels += 0.7f)
    {
        SDL_Texture* texture = device.ArtAtDrawnSize("engine/test-disc.svg", glm::vec2(pixels));
        ASSERT_NE(texture, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        EXPECT_GE(w, pixels - 0.5f); // never drawn up from a smaller raster
        EXPECT_LE(w, pixels * 1.2f + 1.0f);
    }
    EXPECT_LE(device.ArtCacheSize(), 13u); // three octaves, four sizes each
    // Small art is rasterised at its exact size.
    SDL_Texture* small = device.ArtAtDrawnSize("engine/test-disc.svg", {7.2f, 7.2f});
    int w = 0, h = 0;
    SDL_QueryTexture(small, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 8);
}

TEST(GraphicsDeviceTest, MissingArtIsNullAndLoggedOnce)
{
    GraphicsDevice device;
    ASSERT_TRUE(device.Open(_headless(64, 64)));
    Log::SetEcho(false);
    Log::ResetCounts();
    EXPECT_EQ(device.Art("engine/no-such-art.svg", 8, 8), nullptr);
    EXPECT_EQ(device.Art("engine/no-such-art.svg", 8, 8), nullptr);
    EXPECT_EQ(device.Art("engine/no-such-art.svg", 16, 16), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::ERROR), 1u);
    EXPECT_NE(Log::LastLine().find("engine/no-such-art.svg"), std::string::npos);
    EXPECT_EQ(device.ArtCacheSize(), 0u);
    Log::SetEcho(true);
}

TEST(GraphicsDeviceTest, ScreenshotHoldsTheClearColourInsideTheBars)
{
    GraphicsDevice device;
    ASSERT_TRUE(device.Open(_headless(200, 160)));
    device.BeginFrame(SDL_Color{10, 20, 200, 255});
    const std::string path = (std::filesystem::temp_directory_path() / "starhaul-device-shot.png").string();
    ASSERT_TRUE(device.SaveScreenshot(path));
    device.EndFrame();

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto pixel = [&](int x, int y)
    {
        const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    };
    const SDL_Color centre = pixel(100, 80);
    EXPECT_EQ(centre.r, 10);
    EXPECT_EQ(centre.g, 20);
    EXPECT_EQ(centre.b, 200);
    const SDL_Color bar = pixel(2, 80);
    EXPECT_EQ(bar.r + bar.g + bar.b, 0);
    SDL_FreeSurface(shot);
    std::remove(path.c_str());
}

} // namespace
