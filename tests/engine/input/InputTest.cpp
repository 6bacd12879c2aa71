#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace
{

using engine::Input;
using engine::TouchPhase;

SDL_Event _mouseButton(Uint32 type, int x, int y, Uint32 which = 0)
{
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event _mouseMotion(int x, int y, Uint32 which = 0)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event _finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event _key(Uint32 type, SDL_Scancode key, bool repeat = false)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

class InputTest : public ::testing::Test
{
protected:
    void SetUp() override { input.SetScreenSize(540, 960); }
    Input input;
};

TEST_F(InputTest, MousePressIsOneTouchFromBeganToEnded)
{
    input.BeginFrame();
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).FingerId, Input::MOUSE_FINGER_ID);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::BEGAN);
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(100, 200));

    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::STATIONARY);
    input.HandleEvent(_mouseMotion(130, 180));
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::MOVED);
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(130, 180));

    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::STATIONARY);
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONUP, 140, 170));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::ENDED);
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(140, 170));

    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);

    // Moving the mouse with no button held is no touch.
    SDL_Event hover = _mouseMotion(10, 10);
    hover.motion.state = 0;
    input.HandleEvent(hover);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenBeganThenEnded)
{
    input.BeginFrame();
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONDOWN, 50, 60));
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONUP, 50, 60));
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONDOWN, 70, 80)); // a second tap in the same frame
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONUP, 70, 80));
    const TouchPhase expected[] = {TouchPhase::BEGAN, TouchPhase::ENDED, TouchPhase::BEGAN,
                                   TouchPhase::ENDED};
    const glm::vec2 positions[] = {{50, 60}, {50, 60}, {70, 80}, {70, 80}};
    for (int frame = 0; frame < 4; ++frame)
    {
        if (frame > 0)
            input.BeginFrame();
        ASSERT_EQ(input.TouchCount(), 1) << "frame " << frame;
        EXPECT_EQ(input.GetTouch(0).Phase, expected[frame]) << "frame " << frame;
        EXPECT_EQ(input.GetTouch(0).Position, positions[frame]) << "frame " << frame;
    }
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, TouchscreenFingerIsNotAlsoAMouseTouch)
{
    input.BeginFrame();
    // A real touch arrives as a finger event and as SDL's mouse copy of it.
    input.HandleEvent(_finger(SDL_FINGERDOWN, 982451653, 0.5f, 0.25f));
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));
    input.HandleEvent(_mouseMotion(280, 240, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).FingerId, 0);
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(270, 240));

    // And a real mouse click copied as a finger (SDL_MOUSE_TOUCHID) is the mouse touch only.
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    input.HandleEvent(_finger(SDL_FINGERDOWN, 1, 10.0f / 540, 20.0f / 960, SDL_MOUSE_TOUCHID));
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).FingerId, Input::MOUSE_FINGER_ID);
}

TEST_F(InputTest, FingersGetTheSmallestFreeIds)
{
    input.BeginFrame();
    input.HandleEvent(_finger(SDL_FINGERDOWN, 5000, 0.1f, 0.1f));
    input.HandleEvent(_finger(SDL_FINGERDOWN, 9000, 0.9f, 0.9f));
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).FingerId, 0);
    EXPECT_EQ(input.GetTouch(1).FingerId, 1);

    input.BeginFrame();
    input.HandleEvent(_finger(SDL_FINGERMOTION, 9000, 0.8f, 0.9f));
    EXPECT_EQ(input.GetTouch(1).Phase, TouchPhase::MOVED);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::STATIONARY);
    input.HandleEvent(_finger(SDL_FINGERUP, 5000, 0.1f, 0.1f));
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::ENDED);

    input.BeginFrame();
    input.HandleEvent(_finger(SDL_FINGERDOWN, 7000, 0.5f, 0.5f));
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).FingerId, 1);
    EXPECT_EQ(input.GetTouch(1).FingerId, 0);
    EXPECT_EQ(input.GetTouch(1).Phase, TouchPhase::BEGAN);
}

TEST_F(InputTest, KeysHaveHeldAndEdgeStatesAndFocusLossReleasesEverything)
{
    input.BeginFrame();
    input.HandleEvent(_key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(input.GetKey(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(input.GetKeyDown(SDL_SCANCODE_SPACE));

    input.BeginFrame();
    input.HandleEvent(_key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true)); // auto-repeat is not a press
    EXPECT_TRUE(input.GetKey(SDL_SCANCODE_SPACE));
    EXPECT_FALSE(input.GetKeyDown(SDL_SCANCODE_SPACE));

    input.BeginFrame();
    input.HandleEvent(_key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    EXPECT_FALSE(input.GetKey(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(input.GetKeyUp(SDL_SCANCODE_SPACE));

    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyUp(SDL_SCANCODE_SPACE));
    input.HandleEvent(_key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
    input.BeginFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleEvent(focus);
    EXPECT_FALSE(input.GetKey(SDL_SCANCODE_LEFT));
    EXPECT_TRUE(input.GetKeyUp(SDL_SCANCODE_LEFT));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::CANCELLED);
}

} // namespace
