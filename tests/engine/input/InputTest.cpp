/*
 * Feeds hand-made SDL events to Input and checks the touches, key states and back presses it
 * reports frame by frame. The builder functions fill in just the event fields a test needs, and
 * the tests then follow one rhythm: BeginFrame ages the state of the last frame, HandleEvent
 * applies the new events, and the getters are read before the next BeginFrame. Mouse, fingers,
 * keys and controllers all end up in the same touch list, so the checks tell them apart by
 * FingerId. Table-driven tests walk through rows of events and expected results.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{

using engine::Input;
using engine::TouchPhase;

// Mouse coordinates are in pixels, unlike those of _finger. The default which stands for a real
// mouse; passing SDL_TOUCH_MOUSEID makes the event SDL's mouse copy of a finger.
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

// The state mask says the left button is held during the motion, so the result is a drag. A hover
// is made by clearing the mask afterwards.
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

// x and y are fractions of the screen from 0 to 1, so on the 540 x 960 screen (0.5, 0.25) is the
// pixel (270, 240). The default device only has to differ from SDL_MOUSE_TOUCHID, which marks a
// finger copied from the mouse.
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

// SDL sends further key-down events while a key is held and marks them with repeat, so the flag
// alone separates an auto-repeat from a fresh press.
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
    // The size must be known before a finger event arrives, since its fractions are scaled by it.
    // It also fixes the numbers used below: the halves meet at x = 270 and the centre is (270,
    // 480).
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

    // With no event in between, BeginFrame alone turns BEGAN into STATIONARY. The later motion
    // then raises the phase to MOVED within the same frame.
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::STATIONARY);
    input.HandleEvent(_mouseMotion(130, 180));
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::MOVED);
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(130, 180));

    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::STATIONARY);
    // The release carries its own position, which the touch takes over without a motion event. The
    // ended touch stays in the list for the rest of this frame so that a reader can see it, and
    // the next BeginFrame removes it.
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONUP, 140, 170));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::ENDED);
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(140, 170));

    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);

    // Moving the mouse with no button held is no touch.
    SDL_Event hover = _mouseMotion(10, 10);
    // No button bit is set, so this motion must not start a touch under the mouse's finger id.
    hover.motion.state = 0;
    input.HandleEvent(hover);
    EXPECT_EQ(input.TouchCount(), 0);
}

// Four events arrive in one frame, but a touch shows one phase per frame. Input therefore has to
// hold back the later events and play them out over the next frames, each with its own position;
// otherwise a quick tap would be lost to code that polls once a frame.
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
        // Frame 0 is the one the events arrived in, so it is read without another BeginFrame.
        // Calling it here would skip the first BEGAN.
        if (frame > 0)
            input.BeginFrame();
        ASSERT_EQ(input.TouchCount(), 1) << "frame " << frame;
        EXPECT_EQ(input.GetTouch(0).Phase, expected[frame]) << "frame " << frame;
        EXPECT_EQ(input.GetTouch(0).Position, positions[frame]) << "frame " << frame;
    }
    // The fourth event was shown in the last pass, so nothing is left to play out and the list is
    // empty.
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, TouchscreenFingerIsNotAlsoAMouseTouch)
{
    input.BeginFrame();
    // A real touch arrives as a finger event and as SDL's mouse copy of it.
    input.HandleEvent(_finger(SDL_FINGERDOWN, 982451653, 0.5f, 0.25f));
    // Both copies carry SDL_TOUCH_MOUSEID and must be dropped. If they got through, the count
    // would be 2, or the motion would drag the touch from x = 270 to 280.
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));
    input.HandleEvent(_mouseMotion(280, 240, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(input.TouchCount(), 1);
    // SDL's finger id can be any large number; the touch gets a small id of its own, here 0.
    EXPECT_EQ(input.GetTouch(0).FingerId, 0);
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(270, 240));

    // And a real mouse click copied as a finger (SDL_MOUSE_TOUCHID) is the mouse touch only.
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    // The fractions are the click's pixels divided by the screen size, so this is the same point
    // (10, 20). Only the device id shows that it is a copy, and counting it would give three
    // touches.
    input.HandleEvent(_finger(SDL_FINGERDOWN, 1, 10.0f / 540, 20.0f / 960, SDL_MOUSE_TOUCHID));
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).FingerId, Input::MOUSE_FINGER_ID);
}

// Ids are handed out from 0 upwards and reused once free, while the list keeps the order of
// arrival. An index into the list is therefore not an id, and the last frame shows the two
// disagreeing.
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
    // The lifted finger still holds its place and id 0 until the next BeginFrame, which is why the
    // next finger is put down a frame later.
    input.HandleEvent(_finger(SDL_FINGERUP, 5000, 0.1f, 0.1f));
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::ENDED);

    input.BeginFrame();
    input.HandleEvent(_finger(SDL_FINGERDOWN, 7000, 0.5f, 0.5f));
    ASSERT_EQ(input.TouchCount(), 2);
    // Finger 9000 has moved up to index 0 but keeps id 1 for as long as it is down. The new finger
    // 7000 goes to the end of the list and takes the freed id 0.
    EXPECT_EQ(input.GetTouch(0).FingerId, 1);
    EXPECT_EQ(input.GetTouch(1).FingerId, 0);
    EXPECT_EQ(input.GetTouch(1).Phase, TouchPhase::BEGAN);
}

// GetKey reports the held state, while GetKeyDown and GetKeyUp are edges that last for the frame
// of the change. The second half checks that losing the focus ends both keys and touches.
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
    // The held state drops at once, in the same frame in which the up edge is reported.
    input.HandleEvent(_key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    EXPECT_FALSE(input.GetKey(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(input.GetKeyUp(SDL_SCANCODE_SPACE));

    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyUp(SDL_SCANCODE_SPACE));
    input.HandleEvent(_key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    input.HandleEvent(_mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
    // A frame passes between the presses and the focus loss, so the key and both touches are
    // already held when they are taken away.
    input.BeginFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up or button-up event is sent here, so Input has to make the releases itself. Touches
    // become CANCELLED instead of ENDED, which lets a reader tell an interruption from a finger
    // lifted on purpose.
    input.HandleEvent(focus);
    EXPECT_FALSE(input.GetKey(SDL_SCANCODE_LEFT));
    EXPECT_TRUE(input.GetKeyUp(SDL_SCANCODE_LEFT));
    ASSERT_EQ(input.TouchCount(), 2); // Left held its finger down beside the mouse's
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::CANCELLED);
    EXPECT_EQ(input.GetTouch(1).Phase, TouchPhase::CANCELLED);
}

SDL_Event _controllerButton(Uint32 type, SDL_GameControllerButton button)
{
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

// SDL axis values run from -32768 to 32767, and on the left stick's X axis negative is left.
SDL_Event _stick(Sint16 value)
{
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    event.caxis.value = value;
    return event;
}

// The steering finger of the keys and controllers, frame by frame: the events of a frame,
// then the finger it shows (none, or its phase and which half of the screen it is on).
struct HoldFrame
{
    std::vector<SDL_Event> Events;
    std::optional<TouchPhase> Phase; // none: no steering finger this frame
    // Compared only when Phase is set, so rows without a finger leave it at its default.
    bool Left = true;
};

// All steering inputs share one finger under KEY_HOLD_FINGER_ID. Changing sides moves that finger
// across the screen instead of ending it and starting another, so the expected phase is MOVED.
TEST_F(InputTest, SteeringKeysAndControllersHoldAFingerOnTheirHalf)
{
    const SDL_Event leftDown = _key(SDL_KEYDOWN, SDL_SCANCODE_LEFT),
                    leftUp = _key(SDL_KEYUP, SDL_SCANCODE_LEFT);
    const SDL_Event aDown = _key(SDL_KEYDOWN, SDL_SCANCODE_A), aUp = _key(SDL_KEYUP, SDL_SCANCODE_A);
    const SDL_Event dDown = _key(SDL_KEYDOWN, SDL_SCANCODE_D), dUp = _key(SDL_KEYUP, SDL_SCANCODE_D);
    const SDL_Event rightDown = _key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    const SDL_Event rightUp = _key(SDL_KEYUP, SDL_SCANCODE_RIGHT);
    const SDL_Event lbDown = _controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    const SDL_Event lbUp = _controllerButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    const SDL_Event rbDown = _controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    const SDL_Event dpadRight = _controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    const SDL_Event dpadRightUp = _controllerButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    using P = TouchPhase;
    // Each inner list is one case, and each entry in it is one frame. In the stick case -20000
    // presses left and -12000 still holds it, yet 12000 coming from the middle presses nothing:
    // the point for letting go lies nearer the middle than the point for pressing.
    const std::vector<std::vector<HoldFrame>> cases = {
        // Held, kept, let go.
        {{{leftDown}, P::BEGAN, true}, {{}, P::STATIONARY, true}, {{leftUp}, P::ENDED, true}, {{}, {}}},
        // The side pressed last wins; letting it go goes back to the other.
        {{{aDown}, P::BEGAN, true},
         {{rightDown}, P::MOVED, false},
         {{rightUp}, P::MOVED, true},
         {{aUp}, P::ENDED, true}},
        // A press and release within one frame is still seen down for a frame.
        {{{dDown, dUp}, P::BEGAN, false}, {{}, P::ENDED, false}, {{}, {}}},
        // Two keys for one side: the finger stays until both are up.
        {{{leftDown, aDown}, P::BEGAN, true}, {{leftUp}, P::STATIONARY, true}, {{aUp}, P::ENDED, true}},
        // A controller's shoulders and d-pad.
        {{{lbDown}, P::BEGAN, true}, {{rbDown}, P::MOVED, false}, {{lbUp}, P::STATIONARY, false}},
        {{{dpadRight}, P::BEGAN, false}, {{dpadRightUp}, P::ENDED, false}},
        // The stick holds past its press point and lets go only near the middle.
        {{{_stick(-20000)}, P::BEGAN, true},
         {{_stick(-12000)}, P::STATIONARY, true},
         {{_stick(30000)}, P::MOVED, false},
         {{_stick(3000)}, P::ENDED, false},
         {{_stick(12000)}, {}}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c)
    {
        // A new Input for each case keeps held buttons from leaking into the next one; the
        // shoulder case, for one, ends with the right shoulder still down.
        Input fresh;
        fresh.SetScreenSize(540, 960);
        for (std::size_t f = 0; f < cases[c].size(); ++f)
        {
            const HoldFrame& frame = cases[c][f];
            fresh.BeginFrame();
            for (const SDL_Event& event : frame.Events)
                fresh.HandleEvent(event);
            // ASSERT leaves the test on a wrong count, so GetTouch(0) below is not reached with an
            // empty list.
            ASSERT_EQ(fresh.TouchCount(), frame.Phase ? 1 : 0) << "case " << c << " frame " << f;
            if (!frame.Phase)
                continue;
            const engine::Touch& touch = fresh.GetTouch(0);
            EXPECT_EQ(touch.FingerId, Input::KEY_HOLD_FINGER_ID);
            EXPECT_EQ(touch.Phase, *frame.Phase) << "case " << c << " frame " << f;
            // 270 is half of the 540 pixel width. Only the half is checked, not the exact place of
            // the finger within it.
            EXPECT_EQ(touch.Position.x < 270.0f, frame.Left) << "case " << c << " frame " << f;
        }
    }
}

TEST_F(InputTest, TapKeysTapOnceWhereTheTapPointSays)
{
    // The callback supplies the position of the tap, and the checks expect exactly this point
    // back.
    input.TapPoint = [] { return glm::vec2(100.0f, 800.0f); };
    SDL_Event altEnter = _key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    // Return taps when pressed alone, so the Alt modifier is all that sets this row apart from the
    // plain Return row.
    altEnter.key.keysym.mod = KMOD_LALT;
    struct Case
    {
        SDL_Event Event;
        bool Taps;
    };
    const Case cases[] = {
        {_key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), true},
        {_key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), true},
        {_key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER), true},
        {_controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), true},
        {_key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true), false}, // auto-repeat
        {altEnter, false},                                    // the window's fullscreen key
        {_key(SDL_KEYUP, SDL_SCANCODE_SPACE), false},
    };
    // All rows share one Input, so a row has to leave no touch behind. A tap is followed through
    // BEGAN, ENDED and gone, and the rows without a tap add nothing.
    for (const Case& c : cases)
    {
        input.BeginFrame();
        input.HandleEvent(c.Event);
        ASSERT_EQ(input.TouchCount(), c.Taps ? 1 : 0) << c.Event.type;
        if (!c.Taps)
            continue;
        EXPECT_EQ(input.GetTouch(0).FingerId, Input::KEY_TAP_FINGER_ID);
        EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::BEGAN);
        EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(100.0f, 800.0f));
        // No release event is sent: the tap ends by itself one frame after it began, even though
        // the key is still down.
        input.BeginFrame();
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::ENDED);
        input.BeginFrame();
        EXPECT_EQ(input.TouchCount(), 0);
    }
    // This Input has no TapPoint, so the tap falls back to half of each side, (270, 480). It also
    // gets its event before any BeginFrame and still shows the touch at once.
    Input centred;
    centred.SetScreenSize(540, 960);
    centred.HandleEvent(_key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    ASSERT_EQ(centred.TouchCount(), 1);
    EXPECT_EQ(centred.GetTouch(0).Position, glm::vec2(270.0f, 480.0f)) << "no tap point: the screen's centre";
}

// Only presses count as back. The release of B and the Backspace key are in the table to show that
// neither an up event nor a similarly named key triggers it.
TEST_F(InputTest, BackIsEscTheSystemBackButtonOrAControllersBackForOneFrame)
{
    struct Case
    {
        SDL_Event Event;
        bool Back;
    };
    const Case cases[] = {
        {_key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), true},
        {_key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), true},
        {_controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), true},
        {_controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), true},
        {_controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK), true},
        {_controllerButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B), false},
        {_key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), false},
    };
    for (const Case& c : cases)
    {
        // Each row starts from a new Input, so a true result can only come from that row's event.
        // The screen size is left unset because back needs no position.
        Input fresh;
        fresh.BeginFrame();
        fresh.HandleEvent(c.Event);
        EXPECT_EQ(fresh.BackPressed(), c.Back) << c.Event.type;
        fresh.BeginFrame();
        EXPECT_FALSE(fresh.BackPressed()) << "a press counts in its own frame only";
    }
}

} // namespace
