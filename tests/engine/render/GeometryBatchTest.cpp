#include "RenderFixture.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace enginetest
{
namespace
{

constexpr SDL_Color RED{255, 0, 0, 255};
constexpr SDL_Color GREEN{0, 255, 0, 255};
constexpr SDL_Color BLUE{0, 0, 255, 255};

glm::vec4 _rgba(SDL_Color c)
{
    return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

class GeometryBatchTest : public RenderFixture
{
protected:
    void SetUp() override { Open(200, 200); }

    // A thick line across the centre.
    engine::GameObject& AddLine(SDL_Color color, int order)
    {
        auto& line = Scene.CreateObject("Line").AddComponent<engine::LineRenderer>();
        line.Points = {{-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}};
        line.Width = 2.0f;
        line.Color = _rgba(color);
        line.SortingOrder = order;
        return line.Object();
    }
    void AddSprite(SDL_Color color, int order)
    {
        auto& sprite = Scene.CreateObject("Sprite").AddComponent<engine::SpriteRenderer>();
        sprite.Art = "engine/test-disc.svg";
        sprite.Size = glm::vec2(4.0f);
        sprite.Color = _rgba(color);
        sprite.SortingOrder = order;
    }
    engine::GameObject& AddSparks(SDL_Color color, int order)
    {
        auto& sparks = Scene.CreateObject("Sparks").AddComponent<engine::ParticleSystem>();
        sparks.Art = "engine/test-disc.svg";
        sparks.Stop(true);
        engine::Particle spark;
        spark.Size = 1.0f;
        spark.Color = _rgba(color);
        sparks.SetParticles({spark});
        sparks.SortingOrder = order;
        return sparks.Object();
    }

    // Draws one frame; the batch's geometry calls it took.
    std::size_t DrawCounted()
    {
        const std::size_t before = Device.Geometry().DrawCalls();
        DrawFrame();
        return Device.Geometry().DrawCalls() - before;
    }
};

TEST_F(GeometryBatchTest, ConsecutiveStripsShareOneCallAndKeepTheirOrder)
{
    AddLine(BLUE, 1);
    AddLine(RED, 0);
    EXPECT_EQ(DrawCounted(), 1u);
    EXPECT_TRUE(SameColor(PixelAt({0, 0, 0}), BLUE)); // the later one on top
}

TEST_F(GeometryBatchTest, ASpriteBetweenTwoStripsSplitsTheBatch)
{
    AddLine(RED, 0);
    AddSprite(GREEN, 1);
    AddLine(BLUE, 2);
    EXPECT_EQ(DrawCounted(), 2u); // the first strip is flushed before the sprite
    EXPECT_TRUE(SameColor(PixelAt({0, 0, 0}), BLUE));
    EXPECT_TRUE(SameColor(PixelAt({0, 1.5f, 0}), GREEN)); // above the strips, the sprite over the background
}

TEST_F(GeometryBatchTest, OrderHoldsAcrossTextureChanges)
{
    // Strips draw with the plain texture, sparks with their art: each change of texture
    // starts a new call, and whatever sorts last is on top.
    const struct
    {
        int SparkOrder;
        std::size_t Calls;
        SDL_Color Top;
    } cases[] = {{1, 3u, BLUE}, {2, 2u, GREEN}, {-1, 2u, BLUE}};
    for (const auto& c : cases)
    {
        engine::GameObject* made[] = {&AddLine(RED, 0), &AddSparks(GREEN, c.SparkOrder), &AddLine(BLUE, 1)};
        EXPECT_EQ(DrawCounted(), c.Calls) << "sparks at " << c.SparkOrder;
        EXPECT_TRUE(SameColor(PixelAt({0, 0, 0}), c.Top)) << "sparks at " << c.SparkOrder;
        for (engine::GameObject* object : made)
            object->SetActive(false);
    }
}

} // namespace
} // namespace enginetest
