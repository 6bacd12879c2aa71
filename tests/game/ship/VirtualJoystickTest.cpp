// The on-screen pad's direction from the finger, and the ship steered by it.
#include "ShipFixture.h"

#include "game/ship/VirtualJoystick.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <cmath>

namespace
{

// A 300 x 300 pad whose pivot sits on the middle of the reference screen, knob inside.
struct Pad
{
    // The joystick is added last, when both images and the knob are in place. Nothing here sets
    // its backgroundImg: it finds the image itself, which the first test asserts.
    Pad(engine::Scene& scene, glm::vec2 pivot)
    {
        engine::GameObject& object = scene.CreateObject("Joystick");
        rect = &object.AddComponent<engine::RectTransform>();
        rect->Pivot = pivot;
        rect->SizeDelta = {300.0f, 300.0f};
        object.AddComponent<engine::UiImage>();
        engine::GameObject& knobObject = scene.CreateObject("Knob", &object.GetTransform());
        knob = &knobObject.AddComponent<engine::RectTransform>();
        knobObject.AddComponent<engine::UiImage>();
        joystick = &object.AddComponent<game::VirtualJoystick>();
    }
    // These point to components held by the scene's objects, so a Pad must not be used after its
    // scene is gone.
    engine::RectTransform* rect;
    engine::RectTransform* knob;
    game::VirtualJoystick* joystick;
};

class VirtualJoystickTest : public shiptest::ShipFixture
{};

TEST_F(VirtualJoystickTest, TheFingerGivesADirectionInsideTheUnitDisc)
{
    struct Case
    {
        const char* Name;
        glm::vec2 Pivot;
        glm::vec2 Finger; // canvas reference units
        glm::vec2 Direction;
    };
    // The corner would be (1, 1), which is longer than 1. It is scaled back to length 1, about
    // 0.707 on each axis.
    const float diagonal = std::sqrt(0.5f);
    // With pivot 0 the pad reaches from (540, 960) to (840, 1260), with pivot 1 from (240, 660) to
    // (540, 960). The direction is the distance from the centre over the half size of 150: 75
    // units down give -0.5.
    const Case cases[] = {
        {"pivot 0, centre", {0.0f, 0.0f}, {690.0f, 1110.0f}, {0.0f, 0.0f}},
        {"pivot 0, right edge", {0.0f, 0.0f}, {840.0f, 1110.0f}, {1.0f, 0.0f}},
        {"pivot 0, top-right corner", {0.0f, 0.0f}, {840.0f, 1260.0f}, {diagonal, diagonal}},
        {"pivot 0, quarter down", {0.0f, 0.0f}, {690.0f, 1035.0f}, {0.0f, -0.5f}},
        {"pivot 1, centre", {1.0f, 1.0f}, {390.0f, 810.0f}, {0.0f, 0.0f}},
        {"pivot 1, left edge", {1.0f, 1.0f}, {240.0f, 810.0f}, {-1.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Pad pad(scene, c.Pivot);
        ASSERT_EQ(pad.joystick->backgroundImg, pad.rect->Object().GetComponent<engine::UiImage>());
        pad.joystick->OnPointerDown(c.Finger);
        EXPECT_NEAR(pad.joystick->InputDirection().x, c.Direction.x, 1e-5f);
        EXPECT_NEAR(pad.joystick->InputDirection().y, c.Direction.y, 1e-5f);
        // The knob travels 300 / 3 = 100 units at full tilt, so a direction of -0.5 puts it at
        // -50.
        EXPECT_NEAR(pad.knob->AnchoredPosition.x, c.Direction.x * 100.0f, 1e-3f) << "a third of the pad";
        EXPECT_NEAR(pad.knob->AnchoredPosition.y, c.Direction.y * 100.0f, 1e-3f);
        pad.joystick->OnPointerUp(c.Finger);
        EXPECT_EQ(pad.joystick->InputDirection(), glm::vec2(0.0f));
        EXPECT_EQ(pad.knob->AnchoredPosition, glm::vec2(0.0f));
    }
}

TEST_F(VirtualJoystickTest, TheShipTurnsTowardsTheStickAndKeepsItsLastDirection)
{
    Pad pad(scene, {0.0f, 0.0f});
    controller->VirtualJoystick = pad.joystick;
    base->Reset();
    pad.joystick->OnPointerDown({840.0f, 1110.0f}); // hard right
    Step();
    // A single step from rest is enough for full speed, unlike finger steering, where thrust adds
    // 0.32 a step.
    EXPECT_NEAR(glm::length(body->Velocity()), 10.0f, 1e-4f) << "a fixed speed along the nose";
    EXPECT_LT(body->AngularVelocity(), 0.0f) << "clockwise, towards the stick";
    pad.joystick->OnPointerUp({840.0f, 1110.0f});
    // The stick now reads zero, yet over these 2 s the ship goes on turning to the last direction.
    // Its nose points up at 0 degrees, so hard right is -90.
    Step(100);
    EXPECT_NEAR(ship->GetTransform().AngleZ(), -90.0f, 0.5f);
    EXPECT_NEAR(body->Velocity().x, 10.0f, 0.01f);
}

} // namespace
