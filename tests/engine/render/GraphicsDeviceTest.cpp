#include "engine/render/GraphicsDevice.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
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
    device.SetArtSettling(false); // every size rasterised as asked: the size ladder alone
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

// In software, art seen far larger than the output (a planet seen close) is rasterised at
// 1024 pixels at most (the output's longer side when that is more), and stretched.
TEST(GraphicsDeviceTest, SoftwareArtIsNoLargerThanTheOutputOrItsFloor)
{
    const struct
    {
        int OutputW, OutputH;
        float Drawn;
        int Largest;
    } cases[] = {
        {64, 64, 3000.0f, 1024},    // a small output: the floor
        {64, 64, 700.0f, 724},      // below it: the size ladder as ever
        {540, 1300, 3000.0f, 1448}, // a tall output: its longer side, rounded up to its step
    };
    for (const auto& c : cases)
    {
        GraphicsDevice device;
        ASSERT_TRUE(device.Open(_headless(c.OutputW, c.OutputH)));
        device.SetArtSettling(false);
        SDL_Texture* texture = device.ArtAtDrawnSize("engine/test-disc.svg", glm::vec2(c.Drawn));
        ASSERT_NE(texture, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        EXPECT_EQ(std::max(w, h), c.Largest) << c.Drawn << " pixels on " << c.OutputW << "x" << c.OutputH;
    }
}

// While a size keeps changing (a zoom), art is drawn from the nearest raster it has; a
// size asked for ten frames running is the one it rests at, and gets its own raster.
TEST(GraphicsDeviceTest, ANewSizeIsRasterisedOnceItHasSettled)
{
    GraphicsDevice device;
    ASSERT_TRUE(device.Open(_headless(64, 64)));
    const auto width = [](SDL_Texture* texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        return w;
    };
    device.BeginFrame(SDL_Color{0, 0, 0, 255});
    EXPECT_EQ(width(device.ArtAtDrawnSize("engine/test-disc.svg", {32.0f, 32.0f})),
              32);                             // the first size at once
    for (float pixels : {40.0f, 50.0f, 60.0f}) // a zoom: a new size every frame
    {
        device.BeginFrame(SDL_Color{0, 0, 0, 255});
        EXPECT_EQ(width(device.ArtAtDrawnSize("engine/test-disc.svg", {pixels, pixels})), 32);
    }
    EXPECT_EQ(device.ArtCacheSize(), 1u);
    for (int frame = 1; frame <= 10; ++frame) // resting at 90
    {
        device.BeginFrame(SDL_Color{0, 0, 0, 255});
        const int drawn = width(device.ArtAtDrawnSize("engine/test-disc.svg", {90.0f, 90.0f}));
        EXPECT_EQ(drawn, frame < 10 ? 32 : 91) << "frame " << frame;
    }
    // Back at a size it has a raster for: no wait.
    device.BeginFrame(SDL_Color{0, 0, 0, 255});
    EXPECT_EQ(width(device.ArtAtDrawnSize("engine/test-disc.svg", {32.0f, 32.0f})), 32);
    // Drawing ahead: every size at once.
    device.SetArtSettling(false);
    EXPECT_EQ(width(device.ArtAtDrawnSize("engine/test-disc.svg", {60.0f, 60.0f})), 64);
}

TEST(GraphicsDeviceTest, ArtPastTheBudgetFreesTheLeastRecentlyDrawnFirst)
{
    GraphicsDevice device;
    ASSERT_TRUE(device.Open(_headless(64, 64)));
    ASSERT_EQ(device.ArtCacheBudget(), 5u * 64u * 64u);
    // One square raster a frame; the first is drawn again before the budget runs out.
    const int sizes[] = {64, 65, 64, 66, 68};
    for (int size : sizes)
    {
        device.BeginFrame(SDL_Color{0, 0, 0, 255});
        ASSERT_NE(device.Art("engine/test-disc.svg", size, size), nullptr);
        device.EndFrame();
    }
    EXPECT_EQ(device.ArtCachePixels(), 64u * 64u + 65u * 65u + 66u * 66u + 68u * 68u);

    device.BeginFrame(SDL_Color{0, 0, 0, 255});
    ASSERT_NE(device.Art("engine/test-disc.svg", 69, 69), nullptr);
    // 65 was drawn longest ago: it alone goes to make room.
    EXPECT_EQ(device.ArtCacheSize(), 4u);
    EXPECT_EQ(device.ArtCachePixels(), 64u * 64u + 66u * 66u + 68u * 68u + 69u * 69u);
    EXPECT_LE(device.ArtCachePixels(), device.ArtCacheBudget());
}

TEST(GraphicsDeviceTest, ArtOfTheCurrentFrameStaysPastTheBudget)
{
    GraphicsDevice device;
    ASSERT_TRUE(device.Open(_headless(64, 64)));
    device.BeginFrame(SDL_Color{0, 0, 0, 255});
    SDL_Texture* first = device.Art("engine/test-disc.svg", 100, 100);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(device.Art("engine/test-disc.svg", 110, 110), nullptr);
    // The frame may still draw the first: it is kept, and asking again finds it.
    EXPECT_EQ(device.ArtCacheSize(), 2u);
    EXPECT_GT(device.ArtCachePixels(), device.ArtCacheBudget());
    EXPECT_EQ(device.Art("engine/test-disc.svg", 100, 100), first);
    device.EndFrame();

    // The frame after may still draw them too (the screens come after the world); the one
    // after that, not drawing them, brings the cache back within its budget with a new raster.
    device.BeginFrame(SDL_Color{0, 0, 0, 255});
    device.EndFrame();
    device.BeginFrame(SDL_Color{0, 0, 0, 255});
    ASSERT_NE(device.Art("engine/test-disc.svg", 50, 50), nullptr);
    EXPECT_LE(device.ArtCachePixels(), device.ArtCacheBudget());
    EXPECT_EQ(device.ArtCacheSize(), 2u); // one of the two big ones made enough room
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

TEST(GraphicsDeviceTest, AScreenshotThatDidNotReachTheDiskIsAFailureInOneLine)
{
    GraphicsDevice device;
    ASSERT_TRUE(device.Open(_headless(200, 160)));
    device.BeginFrame(SDL_Color{10, 20, 200, 255});
    Log::SetEcho(false);
    // A full disk takes every write until the file is flushed; a missing folder refuses
    // the file at once.
    for (const char* path : {"/dev/full", "/no-such-folder/shot.png"})
    {
        SCOPED_TRACE(path);
        Log::ResetCounts();
        EXPECT_FALSE(device.SaveScreenshot(path));
        EXPECT_EQ(Log::Count(LogLevel::ERROR), 1u);
        EXPECT_NE(Log::LastLine().find(std::string("cannot write the screenshot ") + path), std::string::npos)
            << Log::LastLine();
    }
    Log::SetEcho(true);
    device.EndFrame();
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
    auto pixel = [&](int x, int y) {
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

TEST(GraphicsDeviceTest, AWindowGetsTheGamesIconOrKeepsTheSystemsWithAWarning)
{
    // Opens a window (SDL's dummy video driver) and counts the warnings it gave.
    const auto warningsOpening = [](const std::string& iconPath) {
        Log::SetEcho(false);
        Log::ResetCounts();
        GraphicsDevice device;
        GraphicsSettings settings;
        settings.IconPath = iconPath;
        EXPECT_TRUE(device.Open(settings)) << iconPath;
        EXPECT_NE(device.Window(), nullptr);
        Log::SetEcho(true);
        return Log::Count(LogLevel::WARNING);
    };
    const std::string folder = engine::Resources::DefaultRoot() + "/desktop/";
    const std::size_t withIcon = warningsOpening(folder + "starhaul.svg");
    const std::size_t withoutIcon = warningsOpening(folder + "no-such-icon.svg");
    EXPECT_EQ(withoutIcon, withIcon + 1) << "the shipped icon rasterises; a missing one is one warning";
    EXPECT_NE(Log::LastLine().find("no-such-icon.svg"), std::string::npos);
}
