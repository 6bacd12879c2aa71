#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderFixture.h"

namespace
{

using enginetest::RenderFixture;
using enginetest::SameColor;

constexpr const char* DISC = "engine/test-disc.svg"; // a white disc filling its square

class SpriteRendererTest : public RenderFixture
{};

// A planet spinning in a close-up: SDL 2.26's software renderer crashed turning a picture
// this large. Whatever the size, the turned picture is drawn and covers its centre and its
// reach, and leaves the corners outside its disc alone.
TEST_F(SpriteRendererTest, DrawsALargeTurnedSpriteOnTheSoftwareRenderer)
{
    Open(1080, 1920, 10.0f); // 96 pixels per unit
    auto& sprite = Scene.CreateObject("Planet").AddComponent<engine::SpriteRenderer>();
    sprite.Art = DISC;
    sprite.Color = {0.2f, 0.6f, 1.0f, 1.0f};
    const SDL_Color blue{51, 153, 255, 255};
    for (const float size : {4.0f, 12.0f, 16.0f, 19.0f})
        for (const float angle : {0.0f, 30.0f, 137.0f})
        {
            sprite.Size = glm::vec2(size);
            sprite.GetTransform().SetAngleZ(angle);
            DrawFrame();
            EXPECT_TRUE(SameColor(PixelAt({0, 0, 0}), blue)) << size << " units at " << angle << " degrees";
            EXPECT_TRUE(SameColor(PixelAt({0, 0.4f * size, 0}), blue)) << size << " units at " << angle;
            EXPECT_TRUE(SameColor(Pixel(2, 2), BACKGROUND)) << size << " units at " << angle;
        }
}

} // namespace
