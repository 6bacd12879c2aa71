/*
 * Draws UI elements through a headless graphics device and checks the resulting pixels. A test
 * opens the device at a chosen size, builds elements under the canvas root and calls Frame, which
 * renders and copies the output into a buffer shared by the pixel helpers. Those helpers see only
 * the latest frame, so a change to the scene shows up in a check only after another Frame.
 * Expected positions are window pixels with y running down, while anchors run upwards from the
 * bottom left.
 */
#include "engine/core/Log.h"
#include "engine/core/Opacity.h"
#include "engine/core/Scene.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

using engine::GameObject;
using engine::HorizontalAlignment;
using engine::RectTransform;
using engine::UiImage;
using engine::UiText;
using engine::VerticalAlignment;

// A headless device with a scene and its canvas; each Frame draws the UI over black.
class UiRenderTest : public ::testing::Test
{
protected:
    void Open(int w, int h)
    {
        engine::GraphicsSettings settings;
        settings.Headless = true;
        settings.Width = w;
        settings.Height = h;
        ASSERT_TRUE(device.Open(settings));
    }

    // With no parent given, the element hangs from the canvas root. The scene creates the object,
    // so the returned reference is for adjusting it, not for owning it.
    GameObject& Element(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec4 color,
                        GameObject* parent = nullptr)
    {
        GameObject& object =
            scene->CreateObject("Element", &(parent ? *parent : canvas.Root()).GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        // Stretch comes before the anchors are assigned, so the caller's anchors are the ones that
        // stand.
        rect.Stretch();
        rect.AnchorMin = anchorMin;
        rect.AnchorMax = anchorMax;
        object.AddComponent<UiImage>().Color = color;
        return object;
    }

    void Frame()
    {
        device.BeginFrame(SDL_Color{0, 0, 0, 255});
        canvas.Render(device);
        const glm::ivec2 size = device.OutputSize();
        pixels.assign(static_cast<std::size_t>(size.x * size.y), 0);
        width = size.x;
        // The last argument is the length of a row in bytes: four for each ARGB8888 pixel, with no
        // padding, which is what lets Pixel index by y * width + x.
        SDL_RenderReadPixels(device.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), size.x * 4);
    }
    SDL_Color Pixel(int x, int y) const
    {
        // Alpha sits in the top byte, then red, green and blue, so 0xFF800040 gives {128, 0, 64}.
        // The coordinates are not checked and must lie inside the output.
        const Uint32 p = pixels[static_cast<std::size_t>(y * width + x)];
        return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
    }
    // The box around every lit pixel: {minX, minY, maxX, maxY}, maxX -1 when nothing is lit.
    glm::ivec4 LitBox() const
    {
        // The minimums start beyond any window coordinate and the maximums below zero, so the
        // first lit pixel replaces all four. A Frame must have run first, because width is zero
        // until then and is a divisor below.
        glm::ivec4 box{1 << 20, 1 << 20, -1, -1};
        const int height = static_cast<int>(pixels.size()) / width;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Pixel(x, y).r > 64)
                    box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y)};
        return box;
    }
    static bool Near(SDL_Color a, SDL_Color b)
    {
        // Three steps of tolerance absorb blending round-off, such as 127 or 128 for half of 255.
        // Alpha is not compared.
        return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
    }

    engine::GraphicsDevice device; // declared first: the scene's text textures go before it
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    // The scene owns the canvas; this reference is valid only while the scene lives, and needs
    // scene to be declared before it.
    engine::UiCanvas& canvas = scene->AddService(std::make_unique<engine::UiCanvas>(*scene));
    std::vector<Uint32> pixels;
    int width = 0;
};

const SDL_Color M_BLACK{0, 0, 0, 255}, M_RED{255, 0, 0, 255}, M_BLUE{0, 0, 255, 255},
    M_WHITE{255, 255, 255, 255};

TEST_F(UiRenderTest, DrawsParentsBeforeChildrenWithOpacityAndActivity)
{
    Open(540, 960);
    // The bottom-left quarter in red, with a blue child in its top-right quarter.
    GameObject& panel = Element({0, 0}, {0.5f, 0.5f}, {1, 0, 0, 1});
    // In pixels the panel covers x 0 to 270 and y 480 to 960, and the child x 135 to 270 and y 480
    // to 720. So (60, 900) sees only the panel, (200, 540) the child on top of it, and (400, 200)
    // neither.
    GameObject& child = Element({0.5f, 0.5f}, {1, 1}, {0, 0, 1, 1}, &panel);
    Frame();
    EXPECT_TRUE(Near(Pixel(60, 900), M_RED));
    EXPECT_TRUE(Near(Pixel(200, 540), M_BLUE));
    EXPECT_TRUE(Near(Pixel(400, 200), M_BLACK));

    // Opacity is added to the panel alone, yet the child must fade too.
    panel.AddComponent<engine::Opacity>().Value = 0.5f;
    Frame();
    EXPECT_TRUE(Near(Pixel(60, 900), SDL_Color{128, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(200, 540), SDL_Color{64, 0, 128, 255})); // half of the child over half the panel

    // Full opacity is restored first, so the red expected where the child was can only come from
    // the hidden child uncovering an opaque panel.
    panel.GetComponent<engine::Opacity>()->Value = 1.0f;
    child.SetActive(false);
    Frame();
    EXPECT_TRUE(Near(Pixel(200, 540), M_RED));
    panel.GetComponent<UiImage>()->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Near(Pixel(60, 900), M_BLACK));
}

TEST_F(UiRenderTest, NothingIsDrawnInTheLetterboxBars)
{
    Open(1000, 1000); // the game area is x 218..781
    GameObject& wide = Element({0, 0}, {1, 1}, {1, 1, 1, 1});
    // The height of 1000 fits 1920 reference units, so the extra 1000 units are about 520 pixels,
    // some 260 on each side of an area whose bars are about 218 wide.
    wide.GetComponent<RectTransform>()->SizeDelta = {1000, 0}; // reaches past both sides
    Frame();
    EXPECT_TRUE(Near(Pixel(500, 500), M_WHITE));
    EXPECT_TRUE(Near(Pixel(230, 500), M_WHITE));
    EXPECT_TRUE(Near(Pixel(200, 500), M_BLACK));
    EXPECT_TRUE(Near(Pixel(800, 500), M_BLACK));
}

TEST_F(UiRenderTest, TextIsAlignedAndWrappedInsideItsRect)
{
    Open(540, 960);
    GameObject& box = scene->CreateObject("Label", &canvas.Root().GetTransform());
    auto& rect = box.AddComponent<RectTransform>(); // 800×400 reference units in the middle
    rect.SizeDelta = {800, 400};
    auto& text = box.AddComponent<UiText>();
    text.FontSize = 60;
    // The 540-pixel window shows reference units at half size, so 800×400 becomes 400×200, centred
    // at (540 - 400) / 2 = 70 and (960 - 200) / 2 = 380.
    const SDL_FRect area{70, 380, 400, 200}; // in pixels

    struct Case
    {
        const char* Text;
        HorizontalAlignment Horizontal;
        VerticalAlignment Vertical;
    };
    const Case cases[] = {
        {"Cargo", HorizontalAlignment::LEFT, VerticalAlignment::TOP},
        {"Cargo", HorizontalAlignment::CENTER, VerticalAlignment::MIDDLE},
        {"Cargo", HorizontalAlignment::RIGHT, VerticalAlignment::BOTTOM},
        {"Deliver every box to the tower", HorizontalAlignment::CENTER, VerticalAlignment::MIDDLE},
    };
    // One label is reused for all cases, so each pass also relies on the new text and alignment
    // taking effect in the next Frame.
    for (const Case& c : cases)
    {
        text.Text = c.Text;
        text.Alignment = c.Horizontal;
        text.VerticalAlign = c.Vertical;
        Frame();
        const glm::ivec4 lit = LitBox();
        const int minX = lit.x, minY = lit.y, maxX = lit.z, maxY = lit.w;
        // Stops here when nothing was drawn, since the box then holds only its starting values and
        // the distances below would mean nothing.
        ASSERT_GE(maxX, 0) << c.Text;
        EXPECT_GE(minX, area.x) << c.Text;
        EXPECT_LE(maxX, area.x + area.w) << c.Text;
        EXPECT_GE(minY, area.y) << c.Text;
        EXPECT_LE(maxY, area.y + area.h) << c.Text;
        // The lit box sits where the alignment puts it (glyph bearings and the space above
        // capitals leave a few pixels).
        const float slack = 12;
        // These are the gaps between the lit box and each edge of the area. An aligned edge needs
        // a small gap, and centring needs opposite gaps that match.
        const float left = minX - area.x, right = area.x + area.w - maxX;
        const float top = minY - area.y, bottom = area.y + area.h - maxY;
        switch (c.Horizontal)
        {
        case HorizontalAlignment::LEFT:
            EXPECT_LT(left, slack) << c.Text;
            break;
        case HorizontalAlignment::CENTER:
            EXPECT_NEAR(left, right, slack) << c.Text;
            break;
        case HorizontalAlignment::RIGHT:
            EXPECT_LT(right, slack) << c.Text;
            break;
        }
        switch (c.Vertical)
        {
        case VerticalAlignment::TOP:
            EXPECT_LT(top, slack) << c.Text;
            break;
        case VerticalAlignment::MIDDLE:
            EXPECT_NEAR(top, bottom, slack) << c.Text;
            break;
        case VerticalAlignment::BOTTOM:
            EXPECT_LT(bottom, slack) << c.Text;
            break;
        }
        // Only the long sentence passes this length test. At half scale a 60-unit font is about 30
        // pixels high, so a lit height above 45 takes more than one line.
        if (std::string(c.Text).size() > 10)
        {
            EXPECT_GT(maxY - minY, 45) << "wrapped onto two lines: " << c.Text;
        }
    }
}

TEST_F(UiRenderTest, ScaledTextGrowsAboutThePivot)
{
    Open(540, 960);
    GameObject& box = scene->CreateObject("Counter", &canvas.Root().GetTransform());
    box.AddComponent<RectTransform>().SizeDelta = {400, 200};
    auto& text = box.AddComponent<UiText>();
    text.FontSize = 60;
    text.Text = "250";
    Frame();
    const glm::ivec4 normal = LitBox();
    // Only the transform's scale changes; font size and rect stay as they were, so the growth
    // measured below comes from scaling alone.
    box.GetTransform().SetLocalScale({2, 2, 1});
    Frame();
    const glm::ivec4 popped = LitBox();
    ASSERT_GE(normal.z, 0);
    EXPECT_NEAR(popped.z - popped.x, 2 * (normal.z - normal.x), 4);
    EXPECT_NEAR(popped.w - popped.y, 2 * (normal.w - normal.y), 4);
    // Minimum plus maximum is twice the centre, so a tolerance of 4 lets the centre move by 2
    // pixels.
    EXPECT_NEAR(popped.x + popped.z, normal.x + normal.z, 4); // same centre
    EXPECT_NEAR(popped.y + popped.w, normal.y + normal.w, 4);
}

TEST_F(UiRenderTest, IconsInTextKeepTheirOwnColours)
{
    Open(540, 960);
    GameObject& box = scene->CreateObject("Label", &canvas.Root().GetTransform());
    box.AddComponent<RectTransform>().SizeDelta = {800, 200};
    auto& text = box.AddComponent<UiText>();
    text.FontSize = 100;
    // The red text colour is what makes the test telling: a white disc tinted by it would come out
    // red.
    text.Color = {1, 0, 0, 1};
    text.IconSheet = {"engine/test-disc.svg"};
    text.Text = "<sprite index=0>";
    Frame();
    EXPECT_TRUE(Near(Pixel(270, 480), M_WHITE)); // the white disc in the middle, not tinted red

    // The echo is silenced just for the frame with the unknown icon and switched back on
    // afterwards, because the setting is static and would carry over into later tests.
    engine::Log::SetEcho(false);
    text.Text = "<sprite index=1>"; // no such icon: drawn as red text
    Frame();
    engine::Log::SetEcho(true);
    int red = 0;
    // The scan covers the label's rect, 800×200 units or 400×100 pixels around the centre.
    // Counting red pixels avoids depending on exact glyph shapes.
    for (int y = 430; y < 530; ++y)
        for (int x = 70; x < 470; ++x)
            red += Near(Pixel(x, y), M_RED) ? 1 : 0;
    EXPECT_GT(red, 100);
    // Confirms that the disc from the previous frame is gone from the centre.
    EXPECT_FALSE(Near(Pixel(270, 480), M_WHITE));
}

} // namespace
