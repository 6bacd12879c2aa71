// The ship's steering, step by step, kept as runs of equal intents. While a level is
// recorded, every physics step's intent is added to the tape as the ship reads it; while a
// recorded level plays back, the ship takes each step's intent from the tape instead of
// the fingers. A scene service: with none, or while idle, the ship steers by the fingers.
#pragma once

#include "game/ship/SteeringIntent.h"

#include <cstdint>
#include <vector>

namespace game
{

// Steps in a row with one intent. Code: SteeringTape::CodeOf of the intent.
struct SteeringRun
{
    std::uint8_t Code = 0;
    std::uint32_t Steps = 0;

    friend bool operator==(const SteeringRun&, const SteeringRun&) = default;
};

class SteeringTape
{
public:
    // The intents a step can hold: Touching with each side, or not touching.
    static constexpr std::uint8_t CODE_COUNT = 4;
    static std::uint8_t CodeOf(const SteeringIntent& intent);
    static SteeringIntent IntentOf(std::uint8_t code); // an unknown code: not touching

    // Starts recording an empty tape (a level starts).
    void Record();
    // Starts playing runs back from their first step.
    void Play(std::vector<SteeringRun> runs);
    // Neither records nor plays: the fingers steer and nothing is kept.
    void Stop();

    // Called once per physics step by the ship with the intent read from the fingers:
    // recording, adds it and returns it; playing, returns the tape's next step (not
    // touching once the tape has run out); idle, returns it as it is.
    SteeringIntent Pass(const SteeringIntent& live);

    bool IsRecording() const { return m_mode == Mode::RECORD; }
    bool IsPlaying() const { return m_mode == Mode::PLAY; }
    const std::vector<SteeringRun>& Runs() const { return m_runs; }
    std::uint32_t Steps() const { return m_steps; } // recorded, or played so far

private:
    enum class Mode
    {
        IDLE,
        RECORD,
        PLAY,
    };

    Mode m_mode = Mode::IDLE;
    std::vector<SteeringRun> m_runs;
    std::uint32_t m_steps = 0;
    std::size_t m_playRun = 0;         // the run being played
    std::uint32_t m_playRunSteps = 0;  // steps of it already played
};

} // namespace game
