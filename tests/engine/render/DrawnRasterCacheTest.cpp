#include "RenderFixture.h"

#include "engine/render/DrawnRasterCache.h"

#include <cstdlib>

namespace enginetest
{
namespace
{

class DrawnRasterCacheTest : public RenderFixture
{
protected:
    void SetUp() override
    {
        Open(200, 200);
        Picture = Device.Art("engine/test-disc.svg", 40, 40);
        ASSERT_NE(Picture, nullptr);
    }

    void Draw(engine::DrawnRasterCache& cache, SDL_FRect target, double angle)
    {
        cache.Draw(Device.Renderer(), Picture, target, angle, {target.w * 0.5f, target.h * 0.5f},
                   SDL_Color{255, 200, 100, 220});
    }

    SDL_Texture* Picture = nullptr;
};

TEST_F(DrawnRasterCacheTest, ATurnedPictureDrawnAgainIsRasterisedOnce)
{
    engine::DrawnRasterCache cache;
    Draw(cache, {50.3f, 60.0f, 40.0f, 40.0f}, 30.0);
    Draw(cache, {80.7f, 20.0f, 40.0f, 40.0f}, 30.0); // moved: the same raster
    EXPECT_EQ(cache.Rasterised(), 1u);
}

TEST_F(DrawnRasterCacheTest, ANewAngleOrSizeGivesANewRaster)
{
    const struct
    {
        SDL_FRect Target;
        double Angle;
        std::size_t Rasterised;
    } draws[] = {
        {{50, 50, 40, 40}, 30.0, 1},  {{50, 50, 40, 40}, 31.0, 2},
        {{50, 50, 48, 40}, 31.0, 3},  {{50, 50, 40, 40}, 30.0, 3}, // back to the first
        {{50, 50, 40, 40}, 390.0, 3},                              // a whole turn more is the same angle
        {{50, 50, 60, 60}, 0.0, 4},                                // stretched, unturned
        {{50, 50, 40, 40}, 0.0, 4}, // at the texture's own size: copied straight
    };
    engine::DrawnRasterCache cache;
    for (const auto& draw : draws)
    {
        Draw(cache, draw.Target, draw.Angle);
        EXPECT_EQ(cache.Rasterised(), draw.Rasterised) << draw.Angle << " at " << draw.Target.w;
    }
}

TEST_F(DrawnRasterCacheTest, HoldsNoMoreThanItsCapacity)
{
    engine::DrawnRasterCache cache(4);
    for (int angle = 1; angle <= 10; ++angle)
        Draw(cache, {50, 50, 40, 40}, angle);
    EXPECT_EQ(cache.Rasterised(), 10u);
    EXPECT_EQ(cache.Size(), 4u);
    Draw(cache, {50, 50, 40, 40}, 10.0); // the latest are kept
    EXPECT_EQ(cache.Rasterised(), 10u);
}

// Stretched copies (a zoom) are held within a pixel budget, whatever their number: those
// drawn longest ago go first. A copy past a quarter of the budget is drawn through the one
// scratch raster instead, so that it cannot push out everything else at each size.
TEST_F(DrawnRasterCacheTest, HoldsNoMorePixelsThanItsBudget)
{
    constexpr std::size_t M_BUDGET = 18432; // 4.5 copies of 64 x 64
    engine::DrawnRasterCache cache(16);
    cache.SetPixelBudget(M_BUDGET);
    for (float size : {60.0f, 61.0f, 62.0f, 63.0f, 64.0f})
        Draw(cache, {10, 10, size, size}, 0.0);
    EXPECT_EQ(cache.Rasterised(), 5u);
    EXPECT_LE(cache.Pixels(), M_BUDGET);
    EXPECT_EQ(cache.Size(), 4u);        // the first went
    Draw(cache, {10, 10, 64, 64}, 0.0); // the latest is kept
    EXPECT_EQ(cache.Rasterised(), 5u);
    Draw(cache, {0, 0, 150, 150}, 0.0); // past a quarter of the budget
    EXPECT_EQ(cache.Size(), 4u);
    EXPECT_EQ(cache.Rasterised(), 5u);
}

// A picture stretched larger than the output and the budget (art seen very close) is not
// kept: its visible part is stretched through one scratch raster, reused frame after frame,
// and lands where the stretched picture would.
TEST_F(DrawnRasterCacheTest, APictureLargerThanTheOutputIsStretchedPartByPart)
{
    engine::DrawnRasterCache cache;
    cache.SetPixelBudget(100 * 100);
    const SDL_FRect target{-200.0f, -200.0f, 400.0f, 400.0f}; // a 400-pixel disc centred on the corner
    const auto drawOnce = [&] {
        Device.BeginFrame(BACKGROUND);
        cache.Draw(Device.Renderer(), Picture, target, 0.0, {0, 0}, SDL_Color{255, 255, 255, 255});
    };
    for (int frame = 0; frame < 3; ++frame)
        drawOnce();
    EXPECT_EQ(cache.Rasterised(), 0u);
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Pixels(), 0u);
    // The disc covers the output near its centre, and the game area's far corner stays clear
    // (the square output shows the game's 9:16 area between bars, x from 44 to 155).
    for (const SDL_Point inside : {SDL_Point{2, 2}, SDL_Point{100, 100}, SDL_Point{150, 20}})
        EXPECT_TRUE(SameColor(Pixel(inside.x, inside.y), SDL_Color{255, 255, 255, 255}, 8)) << inside.x;
    EXPECT_TRUE(SameColor(Pixel(150, 199), BACKGROUND, 8));
}

// A picture about to be destroyed takes its copies with it, so that a new texture made at
// the same address never finds them.
TEST_F(DrawnRasterCacheTest, DroppingASourceDropsItsCopiesOnly)
{
    SDL_Texture* other = Device.Art("engine/test-disc.svg", 30, 30);
    ASSERT_NE(other, nullptr);
    engine::DrawnRasterCache cache;
    Draw(cache, {10, 10, 60, 60}, 0.0);
    Draw(cache, {10, 10, 40, 40}, 15.0);
    cache.Draw(Device.Renderer(), other, {10, 10, 50, 50}, 0.0, {0, 0}, SDL_Color{255, 255, 255, 255});
    ASSERT_EQ(cache.Size(), 3u);
    cache.DropSource(Picture);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Pixels(), 50u * 50u);
}

TEST_F(DrawnRasterCacheTest, DrawsThePictureTheRendererWouldHaveTurned)
{
    const SDL_FRect target{60.4f, 70.8f, 40.0f, 40.0f};
    const SDL_FPoint pivot{20.0f, 20.0f};
    Device.BeginFrame(BACKGROUND);
    SDL_SetTextureColorMod(Picture, 255, 200, 100);
    SDL_SetTextureAlphaMod(Picture, 220);
    SDL_RenderCopyExF(Device.Renderer(), Picture, nullptr, &target, 30.0, &pivot, SDL_FLIP_NONE);
    std::vector<SDL_Color> straight;
    for (int y = 50; y < 130; ++y)
        for (int x = 40; x < 120; ++x)
            straight.push_back(Pixel(x, y));

    engine::DrawnRasterCache cache;
    Device.BeginFrame(BACKGROUND);
    Draw(cache, target, 30.0);
    int different = 0;
    std::size_t i = 0;
    for (int y = 50; y < 130; ++y)
        for (int x = 40; x < 120; ++x, ++i)
            if (!SameColor(Pixel(x, y), straight[i], 8))
                ++different;
    EXPECT_LT(different, 40) << "of 6400 pixels";
}

} // namespace
} // namespace enginetest
