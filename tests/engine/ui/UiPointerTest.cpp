#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using engine::GameObject;
using engine::Input;
using engine::RectTransform;
using engine::Scene;
using engine::TouchPhase;
using engine::UiButton;
using engine::UiCanvas;
using engine::UiGroup;
using engine::UiImage;

// Records what the canvas sends it.
class RecordingHandler : public engine::UiPointerHandler
{
public:
    void OnPointerDown(glm::vec2 position) override { Calls.push_back("down " + _at(position)); }
    void OnDrag(glm::vec2 position) override { Calls.push_back("drag " + _at(position)); }
    void OnPointerUp(glm::vec2 position) override { Calls.push_back("up " + _at(position)); }

    std::vector<std::string> Calls;

private:
    static std::string _at(glm::vec2 p)
    {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
};

// A 540×960 window: half a pixel per reference unit, no bars.
class UiPointerTest : public ::testing::Test
{
protected:
    UiPointerTest() : canvas(scene.AddService(std::make_unique<UiCanvas>(scene)))
    {
        input.SetScreenSize(540, 960);
    }

    // An element centred at a reference point, drawn with a plain fill.
    GameObject& Element(const char* name, glm::vec2 centre, glm::vec2 size, GameObject* parent = nullptr)
    {
        GameObject& object = scene.CreateObject(name, &(parent ? *parent : canvas.Root()).GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.AnchorMin = rect.AnchorMax = {0, 0};
        rect.AnchoredPosition = centre;
        rect.SizeDelta = size;
        object.AddComponent<UiImage>();
        return object;
    }

    UiButton& Button(const char* name, glm::vec2 centre, glm::vec2 size, GameObject* parent = nullptr)
    {
        auto& button = Element(name, centre, size, parent).AddComponent<UiButton>();
        Subscriptions.Add(button.SignalClick.Connect([this, name] { clicks += name; }));
        return button;
    }

    // One frame in which finger 0 does this at a reference point.
    void Touch(TouchPhase phase, glm::vec2 at, int finger = 0)
    {
        input.BeginFrame();
        input.InjectTouch(finger, {at.x * 0.5f, (1920.0f - at.y) * 0.5f}, phase);
        canvas.DispatchPointer(input);
    }
    void Tap(glm::vec2 at)
    {
        Touch(TouchPhase::BEGAN, at);
        Touch(TouchPhase::ENDED, at);
        Idle();
    }
    void Idle()
    {
        input.BeginFrame();
        canvas.DispatchPointer(input);
    }

    Scene scene;
    UiCanvas& canvas;
    Input input;
    std::string clicks;
    engine::Connections Subscriptions; // the buttons' clicks
};

TEST_F(UiPointerTest, ThePointerGoesToTheTopmostElement)
{
    engine::Connections Subscriptions; // the buttons' clicks
    UiButton& a = Button("A", {440, 960}, {400, 400});
    UiButton& b = Button("B", {640, 960}, {400, 400}); // drawn after A, overlapping it
    Element("A's badge", {400, 960}, {100, 100}, &a.Object());

    Tap({600, 960});
    Tap({300, 960});
    Tap({400, 960}); // on A's badge: the badge has no handler, so A takes it
    EXPECT_EQ(clicks, "BAA");

    // A panel over everything stops the pointer; a label (no raycast) does not.
    GameObject& panel = Element("Panel", {540, 960}, {1080, 1920});
    clicks.clear();
    Tap({600, 960});
    EXPECT_EQ(clicks, "");
    EXPECT_TRUE(canvas.IsPointerOverUi({300, 480}));
    panel.GetComponent<UiImage>()->RaycastTarget = false;
    panel.AddComponent<engine::UiText>().Text = "Paused";
    Tap({600, 960});
    EXPECT_EQ(clicks, "B");
    EXPECT_FALSE(canvas.IsPointerOverUi({5, 5}));

    // Inactive elements are not there.
    b.Object().SetActive(false);
    clicks.clear();
    Tap({600, 960});
    EXPECT_EQ(clicks, "A");
}

TEST_F(UiPointerTest, NonInteractableGroupSwitchesOffEveryButtonBelowIt)
{
    Button("Play", {540, 960}, {300, 150});
    auto& group = canvas.Root().AddComponent<UiGroup>();
    group.Interactable = false;
    Touch(TouchPhase::BEGAN, {540, 960});
    EXPECT_TRUE(canvas.IsTouchOnUi(0)); // still on the UI: the game must not steer with it
    Touch(TouchPhase::ENDED, {540, 960});
    Idle();
    EXPECT_EQ(clicks, "");
    EXPECT_FALSE(canvas.IsTouchOnUi(0));

    group.Interactable = true;
    Tap({540, 960});
    EXPECT_EQ(clicks, "Play");

    // A branch that does not block raycasts lets the pointer through to what is behind it.
    GameObject& overlay = Element("Overlay", {540, 960}, {1080, 1920});
    overlay.AddComponent<UiGroup>().BlocksRaycasts = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, "PlayPlay");
}

TEST_F(UiPointerTest, ClickNeedsPressAndReleaseInside)
{
    UiButton& button = Button("Ok", {540, 960}, {200, 200});
    const glm::vec2 inside{540, 960}, outside{900, 300};
    const auto onButton = [](glm::vec2 p) { return std::abs(p.x - 540) < 100 && std::abs(p.y - 960) < 100; };
    struct Case
    {
        const char* Name;
        std::vector<glm::vec2> Path; // press at the first point, drag through the others
        TouchPhase End;
        bool Clicks;
    };
    const Case cases[] = {
        {"press and release inside", {inside, inside + glm::vec2(50, 0)}, TouchPhase::ENDED, true},
        {"released outside", {inside, outside}, TouchPhase::ENDED, false},
        {"pressed outside, released inside", {outside, inside}, TouchPhase::ENDED, false},
        {"out and back in", {inside, outside, inside}, TouchPhase::ENDED, true},
        {"cancelled inside", {inside, inside}, TouchPhase::CANCELLED, false},
    };
    for (const Case& c : cases)
    {
        clicks.clear();
        Touch(TouchPhase::BEGAN, c.Path.front());
        for (std::size_t i = 1; i < c.Path.size(); ++i)
        {
            Touch(TouchPhase::MOVED, c.Path[i]);
            EXPECT_EQ(button.IsPressed(), onButton(c.Path.front()) && onButton(c.Path[i])) << c.Name;
        }
        Touch(c.End, c.Path.back());
        Idle();
        EXPECT_EQ(clicks, c.Clicks ? "Ok" : "") << c.Name;
        EXPECT_FALSE(button.IsPressed()) << c.Name;
    }

    button.Interactable = false;
    clicks.clear();
    Tap(inside);
    EXPECT_EQ(clicks, "");
}

TEST_F(UiPointerTest, AHandlerKeepsItsFingerUntilLiftedWhileOtherFingersPressButtons)
{
    GameObject& stick = Element("Stick", {200, 300}, {300, 300});
    auto& handler = stick.AddComponent<RecordingHandler>();
    Button("Boost", {880, 300}, {200, 200});

    Touch(TouchPhase::BEGAN, {200, 300}, 0);
    Touch(TouchPhase::MOVED, {700, 800}, 0); // far outside the stick: still its finger
    input.BeginFrame();
    input.InjectTouch(1, {440, 810}, TouchPhase::BEGAN); // (880, 300) in reference units
    canvas.DispatchPointer(input);
    Touch(TouchPhase::ENDED, {880, 300}, 1);
    Touch(TouchPhase::ENDED, {100, 100}, 0);
    EXPECT_EQ(handler.Calls, (std::vector<std::string>{"down 200,300", "drag 700,800", "up 100,100"}));
    EXPECT_EQ(clicks, "Boost");

    // Hidden while held, it hears nothing more of that finger.
    Idle();
    handler.Calls.clear();
    Touch(TouchPhase::BEGAN, {200, 300});
    stick.SetActive(false);
    Touch(TouchPhase::MOVED, {250, 300});
    stick.SetActive(true);
    Touch(TouchPhase::ENDED, {250, 300});
    EXPECT_EQ(handler.Calls, (std::vector<std::string>{"down 200,300"}));
}

} // namespace
