// One level as it was played: what it started from (level, difficulty record, seed, the
// fixed step's phase), the steering of every physics step, the touches and back presses
// that reached the game frame by frame, the boosters picked up, the revivals after a loss
// (the level goes on in the same recording), and what it came to. A
// frame of a recorded level is always one game frame of 1/60 s, headless or in a window,
// so frames count alike everywhere; frame 0 is the frame the level started in.
#pragma once

#include "game/core/DifficultyData.h"
#include "game/core/LevelObjectTypeEnum.h"
#include "game/core/LevelOutcome.h"
#include "game/ship/SteeringTape.h"

#include <cstdint>
#include <vector>

namespace game
{

// A touch's press or lift, or the back action, as the game saw it in one frame.
struct ReplayInput
{
    enum class Kind : std::uint8_t
    {
        BEGAN,
        ENDED,
        CANCELLED,
        BACK, // Esc or the system's back; Finger and position unused
    };

    std::uint32_t Frame = 0; // frames since the level's start
    Kind What = Kind::BEGAN;
    std::int8_t Finger = 0; // the input's finger id (the mouse, keys and taps have their own)
    std::uint16_t X = 0;    // position as a fraction of the game area's width, 0..POSITION_STEPS
    std::uint16_t Y = 0;    // the same of its height, y down

    // A quarter of a pixel on the tallest phone: finer than any button needs.
    static constexpr std::uint16_t POSITION_STEPS = 4095;

    friend bool operator==(const ReplayInput&, const ReplayInput&) = default;
};

// A booster the ship flew into.
struct ReplayBooster
{
    std::uint32_t Step = 0; // physics steps since the level's start
    LevelObjectTypeEnum Type = LevelObjectTypeEnum::BOOSTER_SHIELD;

    friend bool operator==(const ReplayBooster&, const ReplayBooster&) = default;
};

// A lost level revived from the lose screen: the frame whose animations ended the lose
// screen's exit and brought the ship back, and how the revival was paid.
struct ReplayRevival
{
    std::uint32_t Frame = 0;
    bool PaidWithLives = false; // otherwise a rewarded video

    friend bool operator==(const ReplayRevival&, const ReplayRevival&) = default;
};

struct Replay
{
    std::uint32_t SimulationVersion = 0; // of the game that recorded it
    std::int32_t Level = 0;              // the level index played
    DifficultyData Difficulty;           // the record the level was played with
    std::uint64_t Seed = 0;              // the generator's seed at the level's start
    double StartAccumulator = 0.0;       // game time owed to the first fixed step, in seconds
    bool StartsBeforeSteps = false;      // the level started in its frame's input (a tap), not
                                         // after its steps (the end of the home screen's exit)
    bool Tutorial = false;               // the level opened with the tutorial
    std::uint32_t Frames = 0;            // frames from the level's start to its end
    std::vector<SteeringRun> Steering;   // the intent of every step the ship steered
    std::vector<ReplayInput> Inputs;     // in frame order
    std::vector<ReplayBooster> Boosters; // in step order
    std::vector<ReplayRevival> Revivals; // in frame order; the lose screen's frames hold no inputs
    LevelOutcome Claim;                  // what the level came to when it was played

    // Seconds of play the recording covers.
    double Seconds() const { return Frames / 60.0; }

    friend bool operator==(const Replay&, const Replay&) = default;
};

} // namespace game
