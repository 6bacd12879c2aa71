/*
 * Checks the drawn picture of a scene by comparing single pixels at points where the colour
 * follows from simple geometry. A test opens its window first, adds sprites or a line to the
 * scene, draws a frame and then samples it, one of them through a saved screenshot. A change to a
 * drawable shows in the pixels and in the drawn count only after another DrawFrame, while
 * DrawableCount is also read between frames.
 */
#include "engine/render/WorldRenderer.h"

#include "engine/core/Opacity.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderFixture.h"

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

namespace
{

using enginetest::RenderFixture;
using enginetest::SameColor;

constexpr const char* DISC = "engine/test-disc.svg"; // a white disc filling its square

class WorldRendererTest : public RenderFixture
{
protected:
    // The art is white, so the tint alone gives the colour to expect. The default size of 4 makes
    // a disc of radius 2 around the position.
    engine::SpriteRenderer& AddSprite(glm::vec3 position, glm::vec4 color, int order = 0, float size = 4.0f)
    {
        auto& sprite = Scene.CreateObject("Sprite").AddComponent<engine::SpriteRenderer>();
        sprite.GetTransform().SetPosition(position);
        sprite.Art = DISC;
        sprite.Size = glm::vec2(size);
        sprite.Color = color;
        sprite.SortingOrder = order;
        return sprite;
    }
};

TEST_F(WorldRendererTest, ScreenshotShowsTheSpriteInItsColour)
{
    Open(540, 960);
    AddSprite({0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 1.0f});
    DrawFrame();
    const std::string path = (std::filesystem::temp_directory_path() / "starhaul-world-shot.png").string();
    ASSERT_TRUE(Device.SaveScreenshot(path));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // With RGBA32 the bytes lie in the order r, g, b, a on any machine, whatever format the image
    // loaded in; the lambda below relies on this.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(shot->w, 540);
    ASSERT_EQ(shot->h, 960);
    auto pixel = [&](int x, int y) {
        // Rows are pitch bytes apart, which may be more than width times 4.
        const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], 255};
    };
    EXPECT_TRUE(SameColor(pixel(270, 480), SDL_Color{255, 128, 0, 255}));
    // 4 units at 48 px per unit: the disc's edge is 96 px from the centre.
    EXPECT_TRUE(SameColor(pixel(270 + 90, 480), SDL_Color{255, 128, 0, 255}));
    // 90 and 102 px lie 6 px either side of the edge, clear of its blended rim.
    EXPECT_TRUE(SameColor(pixel(270 + 102, 480), BACKGROUND));
    SDL_FreeSurface(shot);
    std::remove(path.c_str());
}

TEST_F(WorldRendererTest, SortingOrderDecidesWhichOverlappingSpriteIsSeen)
{
    Open(270, 480);
    struct Case
    {
        int FirstOrder, SecondOrder;
        bool FirstOnTop;
    };
    const Case cases[] = {
        {0, 1, false}, {1, 0, true}, {5, -3, true}, {2, 2, false}, // a tie: the later-made sprite draws over
    };
    const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1);
    for (const Case& c : cases)
    {
        auto& first = AddSprite({0, 0, 0}, red, c.FirstOrder);
        auto& second = AddSprite({0, 0, 0}, green, c.SecondOrder);
        DrawFrame();
        EXPECT_TRUE(SameColor(PixelAt({0, 0, 0}),
                              c.FirstOnTop ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 255}))
            << "orders " << c.FirstOrder << " and " << c.SecondOrder;
        // Both must go before the next case: the red sprite of order 5 would otherwise hide the
        // pair of order 2.
        Scene.Destroy(first.Object());
        Scene.Destroy(second.Object());
        Scene.FlushDestroyed();
    }
    EXPECT_EQ(Renderer->DrawableCount(), 0u);
}

TEST_F(WorldRendererTest, DrawsOnlyEnabledDrawablesInView)
{
    Open(270, 480);
    auto& inView = AddSprite({2, 2, 0}, glm::vec4(1));
    auto& offScreen = AddSprite({0, 30, 0}, glm::vec4(1)); // the view reaches y = 10
    // Its radius of 2 reaches down to y = 9.5, half a unit inside the view, so a test of the
    // centre alone would wrongly drop it.
    auto& edge = AddSprite({0, 11.5f, 0}, glm::vec4(1));   // its rim pokes into the view
    DrawFrame();
    EXPECT_EQ(Renderer->DrawableCount(), 3u);
    EXPECT_EQ(Renderer->LastDrawnCount(), 2u);

    offScreen.SetEnabled(false);
    edge.Object().SetActive(false);
    // Read without a new frame: disabling the component and deactivating its object must both take
    // effect at once.
    EXPECT_EQ(Renderer->DrawableCount(), 1u);
    // Off and on again must leave it listed exactly once.
    inView.Object().SetActive(false);
    inView.Object().SetActive(true);
    DrawFrame();
    EXPECT_EQ(Renderer->LastDrawnCount(), 1u);
}

TEST_F(WorldRendererTest, TurnsAnticlockwiseWithTheObject)
{
    Open(270, 480);
    auto& sprite = AddSprite({0, 0, 0}, {1.0f, 0.5f, 0.0f, 1.0f});
    sprite.Size = {4.0f, 1.0f}; // a long ellipse along its own x axis
    const SDL_Color orange{255, 128, 0, 255};
    struct Case
    {
        float Angle;
        glm::vec3 Inside, Outside;
    };
    // The half axes are 2 and 0.5, so a point 1.5 out is inside along the ellipse and outside
    // across it. Only the 45 degree case tells the turning direction, since the ellipse looks
    // alike at 90 and -90.
    const Case cases[] = {
        {0.0f, {1.5f, 0, 0}, {0, 1.5f, 0}},
        {45.0f, {1.1f, 1.1f, 0}, {1.1f, -1.1f, 0}},
        {90.0f, {0, -1.5f, 0}, {1.5f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        sprite.GetTransform().SetAngleZ(c.Angle);
        // The ellipse is its own mirror image, so a flip must change nothing; one that also
        // reversed the turn would fail at 45 degrees.
        for (const bool flipped : {false, true})
        {
            sprite.FlipX = flipped;
            DrawFrame();
            EXPECT_TRUE(SameColor(PixelAt(c.Inside), orange)) << c.Angle << " degrees, flipped " << flipped;
            EXPECT_TRUE(SameColor(PixelAt(c.Outside), BACKGROUND))
                << c.Angle << " degrees, flipped " << flipped;
        }
    }
}

TEST_F(WorldRendererTest, OpacityAndTintMultiplyTheArt)
{
    Open(270, 480);
    auto& parent = Scene.CreateObject("Panel");
    parent.AddComponent<engine::Opacity>().Value = 0.5f;
    auto& sprite = AddSprite({0, 0, 0}, {0.0f, 0.0f, 1.0f, 1.0f});
    // The sprite's own alpha is 1, so the half comes solely from the parent's Opacity.
    sprite.GetTransform().SetParent(&parent.GetTransform());
    DrawFrame();
    // Half of the blue over the background.
    const SDL_Color seen = PixelAt({0, 0, 0});
    EXPECT_TRUE(SameColor(seen, SDL_Color{Uint8(BACKGROUND.r / 2), Uint8(BACKGROUND.g / 2),
                                          Uint8((BACKGROUND.b + 255) / 2), 255}));
}

TEST_F(WorldRendererTest, LineDrawsItsWidthAcrossThePoints)
{
    Open(270, 480);
    auto& line = Scene.CreateObject("Line").AddComponent<engine::LineRenderer>();
    // Half the width lies on each side of the path: y = 0.3 is covered, y = 1 is not.
    line.Points = {{-5, 0, 0}, {5, 0, 0}, {5, 5, 0}};
    line.Width = 1.0f;
    line.Color = {0, 1, 1, 1};
    DrawFrame();
    const SDL_Color cyan{0, 255, 255, 255};
    EXPECT_TRUE(SameColor(PixelAt({0, 0.3f, 0}), cyan));
    EXPECT_TRUE(SameColor(PixelAt({5, 2.5f, 0}), cyan));
    EXPECT_TRUE(SameColor(PixelAt({0, 1.0f, 0}), BACKGROUND));
    EXPECT_TRUE(SameColor(PixelAt({0, 2.5f, 0}), BACKGROUND)); // open: no closing side

    // The closing side runs from (5, 5) back to (-5, 0), with its middle at (0, 2.5).
    line.Loop = true;
    DrawFrame();
    EXPECT_TRUE(SameColor(PixelAt({0, 2.5f, 0}), cyan)); // the closing side runs through here
}

} // namespace
