/*
 * Builds small UI scenes from a table of cases and checks the window point that MainButtonPoint
 * picks in each. Every case gets its own scene and canvas, its listed buttons are placed on
 * stacked full-screen panels, and the resulting point is compared with the expected pixel. With no
 * buttons at all, the answer is the window's centre.
 */
#include "app/MainButton.h"
#include "scene/SceneServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "game/screens/DefaultDisplayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// A button on the reference screen: its centre and size in reference units (y up).
struct PlacedButton
{
    // Zero-based; panels up to this index are created on demand, so a higher number is a later
    // sibling.
    int Panel;        // which panel it is on, in draw order
    glm::vec2 Centre; // reference units
    glm::vec2 Size;
    bool Interactable = true;
    // False switches off the whole panel, including any other button on it.
    bool Active = true;
};

struct Case
{
    const char* What;
    std::vector<PlacedButton> Buttons;
    // Half the reference units with y flipped: a centre of {540, 400} gives x = 540 / 2 = 270 and
    // y = 960 - 400 / 2 = 760.
    glm::vec2 Expected; // output pixels of a 540×960 window, y down
};

TEST(MainButton, TheTopPanelsLargestPressableButtonOrTheCentre)
{
    const Case cases[] = {
        {"no button: the centre", {}, {270, 480}},
        {"the larger of a panel's buttons",
         {{0, {540, 400}, {600, 200}}, {0, {900, 1700}, {150, 150}}},
         {270, 760}},
        {"a later panel covers the one before, however small its button",
         {{0, {540, 400}, {600, 200}}, {1, {540, 960}, {200, 100}}},
         {270, 480}},
        {"a button that cannot be pressed is passed over",
         {{0, {540, 400}, {600, 200}, false}, {0, {540, 1200}, {300, 100}}},
         {270, 360}},
        {"an inactive panel's button is passed over",
         {{0, {540, 400}, {600, 200}}, {1, {540, 960}, {200, 100}, true, false}},
         {270, 760}},
    };
    for (const Case& c : cases)
    {
        engine::Scene scene;
        engine::Loop loop{scene};
        engine::UiCanvas& canvas = *scene::AddSceneServices(scene, loop, {}, {}).Canvas;
        canvas.SetScreenSize({540, 960});
        std::vector<engine::GameObject*> panels;
        for (const PlacedButton& button : c.Buttons)
        {
            // Creates panels until the index exists, so buttons sharing a panel reuse it.
            while (static_cast<int>(panels.size()) <= button.Panel)
            {
                engine::GameObject& panel = scene.CreateObject("Panel", &canvas.Root().GetTransform());
                panel.AddComponent<engine::RectTransform>().Stretch();
                panel.AddComponent<game::DefaultDisplayer>();
                panels.push_back(&panel);
            }
            engine::GameObject& object = scene.CreateObject("Button", &panels[button.Panel]->GetTransform());
            auto& rect = object.AddComponent<engine::RectTransform>();
            // Both anchors sit at the panel's lower-left corner, so the position counts from there
            // and SizeDelta is the button's full size rather than an addition to a stretched one.
            rect.AnchorMin = rect.AnchorMax = {0.0f, 0.0f};
            rect.AnchoredPosition = button.Centre;
            rect.SizeDelta = button.Size;
            object.AddComponent<engine::UiButton>().Interactable = button.Interactable;
            if (!button.Active)
                panels[button.Panel]->SetActive(false);
        }
        const glm::vec2 point = app::MainButtonPoint(canvas, {540, 960});
        // One pixel of slack absorbs rounding in the scaling; the case's name tells which row
        // failed.
        EXPECT_NEAR(point.x, c.Expected.x, 1.0f) << c.What;
        EXPECT_NEAR(point.y, c.Expected.y, 1.0f) << c.What;
    }
}

} // namespace
