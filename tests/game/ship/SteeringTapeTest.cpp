// The steering tape: a recorded level's steps come back in order, kept as runs, and the
// fingers steer again when nothing is recorded or played.
#include "game/ship/SteeringTape.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Turn = game::SteeringIntent::Turn;

bool Same(const game::SteeringIntent& a, const game::SteeringIntent& b)
{
    return a.Touching == b.Touching && a.Side == b.Side;
}

TEST(SteeringTapeTest, RecordedStepsPlayBackInOrderAndRunOutAsNoFinger)
{
    const std::vector<game::SteeringIntent> steps = {
        {}, {}, {true, Turn::RIGHT}, {true, Turn::RIGHT}, {true, Turn::RIGHT}, {true, Turn::NONE},
        {true, Turn::LEFT}, {}, {true, Turn::LEFT}};
    game::SteeringTape tape;
    tape.Record();
    for (const game::SteeringIntent& step : steps)
        EXPECT_TRUE(Same(tape.Pass(step), step)); // recording never changes what the ship does
    EXPECT_EQ(tape.Steps(), steps.size());
    const std::vector<game::SteeringRun> runs = {{0, 2}, {3, 3}, {1, 1}, {2, 1}, {0, 1}, {2, 1}};
    EXPECT_EQ(tape.Runs(), runs);

    game::SteeringTape playback;
    playback.Play(tape.Runs());
    const game::SteeringIntent fingers{true, Turn::RIGHT}; // what the fingers say is ignored
    for (const game::SteeringIntent& step : steps)
        EXPECT_TRUE(Same(playback.Pass(fingers), step));
    EXPECT_TRUE(Same(playback.Pass(fingers), {}));
    playback.Stop();
    EXPECT_TRUE(Same(playback.Pass(fingers), fingers));
}

TEST(SteeringTapeTest, EveryIntentHasItsOwnCodeAndAnUnknownCodeIsNoFinger)
{
    for (std::uint8_t code = 0; code < game::SteeringTape::CODE_COUNT; ++code)
        EXPECT_EQ(game::SteeringTape::CodeOf(game::SteeringTape::IntentOf(code)), code);
    EXPECT_TRUE(Same(game::SteeringTape::IntentOf(200), {}));
    // Not touching is one code whatever side was last held.
    EXPECT_EQ(game::SteeringTape::CodeOf({false, Turn::LEFT}), 0);
}

} // namespace
