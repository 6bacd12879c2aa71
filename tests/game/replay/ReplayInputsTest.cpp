// A frame's presses and lifts noted in one window and put back in another: each lands on
// the same place of the game area, whatever the window's size, shape or letterbox bars.
#include "game/replay/ReplayInputs.h"

#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using engine::TouchPhase;

TEST(ReplayInputsTest, PressesLandOnTheSamePlaceOfTheGameAreaInAnotherWindow)
{
    // Recorded in a tall phone's window (bars above and below), played in a wide desktop
    // window (bars left and right).
    const SDL_Rect recorded{0, 210, 1080, 1920};
    const SDL_Rect played{660, 0, 540, 960};
    engine::Input original;
    original.SetScreenSize(1080, 2340);
    original.BeginFrame();
    original.InjectTouch(0, {540.0f, 1170.0f}, TouchPhase::BEGAN);  // the centre
    original.InjectTouch(1, {1080.0f, 210.0f}, TouchPhase::BEGAN);  // the top right corner
    original.InjectTouch(2, {300.0f, 100.0f}, TouchPhase::BEGAN);   // in the bar above
    std::vector<game::ReplayInput> noted;
    game::ReplayInputs::Capture(original, recorded, 7, noted);
    original.BeginFrame(); // all three now held: nothing is noted for them
    game::ReplayInputs::Capture(original, recorded, 8, noted);
    ASSERT_EQ(noted.size(), 3u);

    engine::Input replayed;
    replayed.SetScreenSize(1860, 960);
    replayed.BeginFrame();
    std::size_t next = 0;
    EXPECT_FALSE(game::ReplayInputs::Inject(replayed, played, 6, noted, next)); // not yet
    EXPECT_EQ(replayed.TouchCount(), 0);
    EXPECT_FALSE(game::ReplayInputs::Inject(replayed, played, 7, noted, next));
    EXPECT_EQ(next, 3u);
    ASSERT_EQ(replayed.TouchCount(), 3);
    const struct
    {
        int Finger;
        glm::vec2 Where;
    } expected[] = {{0, {930.0f, 480.0f}}, {1, {1200.0f, 0.0f}}, {2, {810.0f, 0.0f}}};
    for (int i = 0; i < 3; ++i)
    {
        const engine::Touch& touch = replayed.GetTouch(i);
        EXPECT_EQ(touch.FingerId, expected[i].Finger);
        EXPECT_EQ(touch.Phase, TouchPhase::BEGAN);
        EXPECT_NEAR(touch.Position.x, expected[i].Where.x, 0.5f) << "finger " << i;
        EXPECT_NEAR(touch.Position.y, expected[i].Where.y, 0.5f) << "finger " << i;
    }
}

TEST(ReplayInputsTest, LiftsAndTheBackActionComeBackAtTheirFrames)
{
    const SDL_Rect area{0, 0, 540, 960};
    const std::vector<game::ReplayInput> noted = {
        {3, game::ReplayInput::Kind::BEGAN, -1, 1000, 1000},
        {5, game::ReplayInput::Kind::ENDED, -1, 1100, 1000},
        {5, game::ReplayInput::Kind::BACK, 0, 0, 0},
    };
    engine::Input input;
    input.SetScreenSize(540, 960);
    std::size_t next = 0;
    bool back = false;
    for (std::uint32_t frame = 1; frame <= 6; ++frame)
    {
        input.BeginFrame();
        back = game::ReplayInputs::Inject(input, area, frame, noted, next);
        if (frame == 3)
        {
            ASSERT_EQ(input.TouchCount(), 1);
        }
        if (frame == 4)
        {
            EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::STATIONARY);
        }
        if (frame == 5)
        {
            EXPECT_TRUE(back);
            ASSERT_EQ(input.TouchCount(), 1);
            EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::ENDED);
        }
    }
    EXPECT_FALSE(back);
    EXPECT_EQ(input.TouchCount(), 0);
}

} // namespace
