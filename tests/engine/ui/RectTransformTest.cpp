/*
 * Lays out elements under a canvas of 1080 by 1920 reference units and compares their rectangles
 * with values worked out by hand. Reference coordinates start at the bottom left with y up, while
 * screen rectangles are in pixels with y down. Each rectangle is derived from its parent's, so the
 * tests go from single elements to nested and scaled ones, and last through the canvas to the
 * window.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Scene.h"
#include "engine/ui/UiCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using engine::GameObject;
using engine::RectTransform;
using engine::Scene;
using engine::UiCanvas;
using engine::UiRect;

// The cases fill this by position, so the order of the members matters.
struct Layout
{
    glm::vec2 AnchorMin, AnchorMax, Pivot, Position, Size;
};

class RectTransformTest : public ::testing::Test
{
protected:
    // The scene owns the canvas and must be declared before it, because members are built in that
    // order.
    RectTransformTest() : canvas(scene.AddService(std::make_unique<UiCanvas>(scene))) {}

    // Without a parent the element hangs under the canvas root and is placed against the full
    // reference screen.
    RectTransform& Element(const Layout& layout, GameObject* parent = nullptr)
    {
        GameObject& object =
            scene.CreateObject("Element", &(parent ? *parent : canvas.Root()).GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.AnchorMin = layout.AnchorMin;
        rect.AnchorMax = layout.AnchorMax;
        rect.Pivot = layout.Pivot;
        rect.AnchoredPosition = layout.Position;
        rect.SizeDelta = layout.Size;
        return rect;
    }

    Scene scene;
    UiCanvas& canvas;
};

void _expectRect(const UiRect& actual, glm::vec2 min, glm::vec2 max, const char* what)
{
    EXPECT_NEAR(actual.Min.x, min.x, 1e-3) << what;
    EXPECT_NEAR(actual.Min.y, min.y, 1e-3) << what;
    EXPECT_NEAR(actual.Max.x, max.x, 1e-3) << what;
    EXPECT_NEAR(actual.Max.y, max.y, 1e-3) << what;
}

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectInTheParent)
{
    struct Case
    {
        const char* Name;
        Layout Place;
        glm::vec2 Min, Max;
    };
    // The pivot sits at the anchor plus the position. For the top-left case that is (0, 1920) +
    // (40, -60) = (40, 1860), and the size hangs below it down to 1740. Where the anchors differ,
    // the size is added to their span: 1080 - 100 = 980 wide and 1920 - 200 = 1720 high.
    const Case cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {440, 910}, {640, 1010}},
        {"top-left corner", {{0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 120}}, {40, 1740}, {340, 1860}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}},
         {50, 100},
         {1030, 1820}},
        {"bottom strip", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 150}}, {0, 20}, {1080, 170}},
    };
    for (const Case& c : cases)
        _expectRect(Element(c.Place).Rect(), c.Min, c.Max, c.Name);
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectOffsetAndScale)
{
    RectTransform& panel = Element({{0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 120}});
    // The panel spans 40..340 by 1740..1860. Its bottom-right corner (340, 1740) plus (-10, 10)
    // puts the badge's pivot at (330, 1750), from which it extends 50 left and up.
    RectTransform& badge = Element({{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}}, &panel.Object());
    _expectRect(badge.Rect(), {280, 1750}, {330, 1800}, "bottom-right badge");

    // A parent without a RectTransform in between is skipped over.
    GameObject& holder = scene.CreateObject("Holder", &panel.GetTransform());
    RectTransform& fill = Element({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &holder);
    _expectRect(fill.Rect(), {40, 1740}, {340, 1860}, "fill through a plain object");

    // The Transform scales about the pivot (children too) and offsets in reference units.
    RectTransform& pop = Element({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    // Unscaled, the corner spans 620..640 in x. Doubling distances from the parent's pivot at 540
    // gives 700..740, so both its size and its offset grow.
    RectTransform& corner = Element({{1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20}}, &pop.Object());
    pop.GetTransform().SetLocalScale({2, 2, 1});
    _expectRect(pop.Rect(), {340, 860}, {740, 1060}, "scaled parent");
    _expectRect(corner.Rect(), {700, 1020}, {740, 1060}, "child of a scaled parent");
    // The offset of -100 is not doubled by the scale: the pivot goes from 960 to 860.
    pop.GetTransform().SetLocalPosition({0, -100, 0});
    _expectRect(pop.Rect(), {340, 760}, {740, 960}, "moved by its Transform");
    EXPECT_NEAR(pop.PivotPosition().y, 860.0f, 1e-3);
}

TEST_F(RectTransformTest, ScreenRectGoesThroughTheLetterbox)
{
    RectTransform& centred = Element({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    RectTransform& corner = Element({{0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 120}});
    struct Case
    {
        glm::ivec2 Screen;
        SDL_FRect Centred, Corner;
    };
    const float s = 1000.0f / 1920.0f; // 1000×1000: the game area is 563 wide, bars of 218 left and right
    // At 540×960 a unit is half a pixel and y is flipped: the centred top edge at 1010 becomes
    // (1920 - 1010) / 2 = 455.
    const Case cases[] = {
        {{540, 960}, {220, 455, 100, 50}, {20, 30, 150, 60}},
        {{1000, 1000}, {218 + 440 * s, 910 * s, 200 * s, 100 * s}, {218 + 40 * s, 60 * s, 300 * s, 120 * s}},
    };
    for (const Case& c : cases)
    {
        // The screen size must be set before ScreenRect is asked, as the scale and bars follow
        // from it.
        canvas.SetScreenSize(c.Screen);
        for (auto [rect, expected] : {std::pair{&centred, c.Centred}, std::pair{&corner, c.Corner}})
        {
            const SDL_FRect actual = rect->ScreenRect();
            EXPECT_NEAR(actual.x, expected.x, 1e-3) << c.Screen.x << "x" << c.Screen.y;
            EXPECT_NEAR(actual.y, expected.y, 1e-3) << c.Screen.x << "x" << c.Screen.y;
            EXPECT_NEAR(actual.w, expected.w, 1e-3) << c.Screen.x << "x" << c.Screen.y;
            EXPECT_NEAR(actual.h, expected.h, 1e-3) << c.Screen.x << "x" << c.Screen.y;
        }
        // And back: the centre of the game area is the centre of the reference screen.
        const glm::vec2 middle = canvas.ToReference(glm::vec2(c.Screen) * 0.5f);
        // The bar is a whole number of pixels, so at 1000×1000 the middle maps to (500 - 218) / s,
        // about 541.4; hence the wide tolerance.
        EXPECT_NEAR(middle.x, 540.0f, 2.0f);
        EXPECT_NEAR(middle.y, 960.0f, 2.0f);
    }
}

} // namespace
