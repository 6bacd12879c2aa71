// A replay's file: what is written is read back as it was, small; and every file that is
// not a whole, honest replay of this simulation is refused with one line saying why.
#include "game/replay/ReplayCodec.h"

#include "game/replay/SimulationVersion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{

// Builds a replay that passes every check of the decoder. The refusal cases each spoil one thing
// in it, so it has to stay valid, or they would be refused for the wrong reason.
game::Replay SampleReplay()
{
    game::Replay replay;
    replay.SimulationVersion = game::SIMULATION_VERSION;
    replay.Level = 7;
    replay.Difficulty.NumBoxToCollect = {5, 6};
    replay.Difficulty.MissileLevel1 = {2, 4};
    replay.Difficulty.MapSize = {100, 120};
    replay.Difficulty.RespawnBooster = {8000, 12000};
    // The highest bit is set and both halves are filled, so a seed cut to 32 bits would not read
    // back equal.
    replay.Seed = 0xDEADBEEFCAFEF00Dull;
    replay.StartAccumulator = 0.013333;
    replay.StartsBeforeSteps = false;
    replay.Tutorial = true;
    replay.Frames = 3600;
    // The second number of a run is its length in steps. These add up to 40 + 25 + 2 + 400 + 2000
    // + 413 = 2880, which fits in the 3600 frames.
    replay.Steering = {{0, 40}, {3, 25}, {1, 2}, {2, 400}, {0, 2000}, {3, 413}};
    using Kind = game::ReplayInput::Kind;
    // Frames rise from entry to entry. The negative ids check that signs survive, and 4095 is the
    // largest position accepted: 4096 is refused below.
    replay.Inputs = {{30, Kind::BEGAN, -1, 1000, 2000},  {31, Kind::ENDED, -1, 1000, 2000},
                     {70, Kind::BEGAN, 0, 3000, 100},    {500, Kind::ENDED, 0, 3050, 140},
                     {501, Kind::BACK, 0, 0, 0},         {900, Kind::CANCELLED, -2, 4095, 4095}};
    replay.Boosters = {{120, game::LevelObjectTypeEnum::BOOSTER_SHIELD},
                       {2200, game::LevelObjectTypeEnum::BOOSTER_IEM}};
    replay.Revivals = {{1500, true}, {2900, false}};
    // The claim has to agree with itself: a level that is won must also have ended.
    replay.Claim.Level = 7;
    replay.Claim.Goal = 5;
    replay.Claim.BoxesPickedUp = 6;
    replay.Claim.BoxesSaved = 5;
    replay.Claim.Ended = true;
    replay.Claim.Won = true;
    replay.Claim.GameTime = 57.98333333;
    return replay;
}

TEST(ReplayCodecTest, AReplayReadsBackAsItWasWritten)
{
    const game::Replay replay = SampleReplay();
    const std::string bytes = game::ReplayCodec::Encode(replay);
    const game::ReplayReadResult read = game::ReplayCodec::Decode(bytes);
    // Stops the test here on failure, because the comparison below dereferences the replay.
    ASSERT_TRUE(read.Replay) << read.Error;
    EXPECT_TRUE(read.Error.empty());
    EXPECT_EQ(*read.Replay, replay);
    // A minute of play with a handful of inputs is tens of bytes, not kilobytes.
    EXPECT_LT(bytes.size(), 160u);
}

struct Refusal
{
    const char* Case;
    // A function instead of the bytes themselves, so each file is built only when its turn comes
    // in the loop.
    std::function<std::string()> File;
    std::string Says; // the start of the one line
};

// Encode writes even an invalid replay, with its bytes intact. The refusal then has to come from
// the checks on the contents and not from the one for damaged files.
std::string EncodedWith(const std::function<void(game::Replay&)>& change)
{
    game::Replay replay = SampleReplay();
    change(replay);
    return game::ReplayCodec::Encode(replay);
}

TEST(ReplayCodecTest, EveryFileThatIsNotAnHonestReplayIsRefusedWithOneLine)
{
    const std::string good = game::ReplayCodec::Encode(SampleReplay());
    // The expected messages show which check speaks first. A file with the mark but nothing after
    // it counts as truncated, and changed bytes count as damage. The oversized file also has bytes
    // added, yet it is reported as invalid and not as damaged, so its size is judged before its
    // integrity.
    const Refusal refusals[] = {
        {"empty", [] { return std::string(); }, "not a replay"},
        {"another file", [] { return std::string("{\"CurrLevel\": 180}"); }, "not a replay"},
        {"the mark alone", [] { return std::string("SHRP"); }, "truncated replay"},
        {"cut short", [&] { return good.substr(0, good.size() - 9); }, "damaged or truncated replay"},
        {"one byte flipped",
         [&] {
             std::string bytes = good;
             // Flipping a single bit always changes the byte, whatever its value, and the middle
             // of the file lies well past the mark.
             bytes[bytes.size() / 2] ^= 0x10;
             return bytes;
         },
         "damaged or truncated replay"},
        {"bytes added", [&] { return good + "x"; }, "damaged or truncated replay"},
        {"another simulation",
         [] { return EncodedWith([](game::Replay& r) { r.SimulationVersion = game::SIMULATION_VERSION + 1; }); },
         "replay from simulation version " + std::to_string(game::SIMULATION_VERSION + 1) +
             "; this game runs simulation version " + std::to_string(game::SIMULATION_VERSION)},
        {"an hour and more of frames",
         [] { return EncodedWith([](game::Replay& r) { r.Frames = game::ReplayCodec::MAX_FRAMES + 1; }); },
         "invalid replay: the frame count"},
        {"more steering than its frames hold",
         [] { return EncodedWith([](game::Replay& r) { r.Steering.push_back({2, 60000}); }); },
         "invalid replay: "},
        {"a steering run of no steps",
         [] { return EncodedWith([](game::Replay& r) { r.Steering.push_back({2, 0}); }); },
         "invalid replay: a steering run of no steps"},
        {"an input after the level's end",
         [] {
             // Frame 3610 in a level of 3600 frames; it still follows the last input, so the order
             // of frames is not what is wrong.
             return EncodedWith([](game::Replay& r) {
                 r.Inputs.push_back({r.Frames + 10, game::ReplayInput::Kind::BEGAN, 0, 1, 1});
             });
         },
         "invalid replay: an input's frame"},
        {"a revival after the level's end",
         [] { return EncodedWith([](game::Replay& r) { r.Revivals.push_back({r.Frames + 1, false}); }); },
         "invalid replay: a revival's frame"},
        {"a touch off the screen",
         [] {
             // Frame 3599 is still inside the level and 4096 is one past the largest position, so
             // only the position can be at fault.
             return EncodedWith(
                 [](game::Replay& r) { r.Inputs.push_back({3599, game::ReplayInput::Kind::BEGAN, 5, 1, 4096}); });
         },
         "invalid replay: a touch's position"},
        {"a box claimed as a booster",
         [] {
             // Frame 3000 comes after the last booster at 2200 and before the end, which leaves
             // the kind as the only error.
             return EncodedWith(
                 [](game::Replay& r) { r.Boosters.push_back({3000, game::LevelObjectTypeEnum::COLLECTIBLE}); });
         },
         "invalid replay: a booster of kind 7 is no booster"},
        {"a negative difficulty value",
         [] { return EncodedWith([](game::Replay& r) { r.Difficulty.SpeedPlayer = {-5, 100}; }); },
         "invalid replay: a difficulty value"},
        {"a win that never ended",
         [] { return EncodedWith([](game::Replay& r) { r.Claim.Ended = false; }); },
         "invalid replay: a level won that never ended"},
        {"a time that is not a number",
         [] { return EncodedWith([](game::Replay& r) { r.Claim.GameTime = std::nan(""); }); },
         "invalid replay: the level's time"},
        {"far too large",
         [&] { return good + std::string(game::ReplayCodec::MAX_FILE_BYTES, '\0'); },
         "invalid replay: "},
    };
    for (const Refusal& refusal : refusals)
    {
        const game::ReplayReadResult read = game::ReplayCodec::Decode(refusal.File());
        EXPECT_FALSE(read.Replay) << refusal.Case;
        // rfind with position 0 can match only at the very start, so this tests for a prefix; the
        // rest of the message may vary.
        EXPECT_EQ(read.Error.rfind(refusal.Says, 0), 0u) << refusal.Case << ": " << read.Error;
        EXPECT_EQ(read.Error.find('\n'), std::string::npos) << refusal.Case;
    }
}

} // namespace
