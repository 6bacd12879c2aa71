// One frame of the game, in a fixed order of named phases:
//   1. input            poll the platform's events into the input state
//   2. fixed steps      while a fixed step (0.02 s) of game time is owed, at most
//                       MAX_FIXED_STEPS per frame: fixed-step hooks, then one physics
//                       step and its contact callbacks
//   3. frame hooks      every component's Update
//   4. routines         timed routines that are due
//   5. animations       animation controllers advance and fire their events
//   6. late hooks       every component's LateUpdate
//   7. destruction      objects destroyed this frame are swept
//   8. render           the world, then the UI overlay
//   9. audio            sound sources are mixed
// The same loop runs headless: the app simply leaves input, render and audio empty or
// gives them backends without a device.
#pragma once

#include <functional>

namespace engine
{

class Scene;

class Loop
{
public:
    explicit Loop(Scene& scene) : m_scene(scene) {}

    // Owed fixed steps beyond this many are dropped, so a long stall cannot spiral.
    static constexpr int MAX_FIXED_STEPS = 5;

    // Optional phases, filled in by whoever wires the engine together.
    std::function<void()> PollInput;
    std::function<void(float)> StepPhysics;    // seconds of one fixed step
    std::function<void(float)> StepAnimations; // seconds of game time this frame
    std::function<void()> Render;
    std::function<void()> MixAudio;

    // Runs one frame of `seconds` real time (scaled by Time::TimeScale for game time).
    void Frame(float seconds);

    // One fixed step of the frame's second phase: the fixed-step hooks, then the physics
    // step and its contacts. Frame runs it as often as game time owes; benchmarks run it
    // alone.
    void FixedStep();

    // Game time owed to the next fixed step, in seconds (less than one step between
    // frames). A replay restores it at its level's start so that the steps fall on the
    // same frames as they did.
    double Accumulator() const { return m_accumulator; }
    void SetAccumulator(double seconds) { m_accumulator = seconds; }

    // Fixed steps run during the last frame (tests check the catch-up cap).
    int LastFixedSteps() const { return m_lastFixedSteps; }

private:
    Scene& m_scene;
    double m_accumulator = 0.0;
    int m_lastFixedSteps = 0;
};

} // namespace engine
