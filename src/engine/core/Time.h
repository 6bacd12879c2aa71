// Game time, as the frame loop advances it. Read anywhere on the main thread.
#pragma once

#include <cstdint>

namespace engine
{

class Time
{
public:
    // Seconds of game time since the last frame (scaled), or the fixed step inside
    // fixed-step hooks.
    static float DeltaTime() { return s_inFixedStep ? FIXED_STEP * s_timeScale : s_deltaTime; }
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    // The physics step: 0.02 s.
    static constexpr float FIXED_STEP = 0.02f;
    static float FixedDeltaTime() { return FIXED_STEP * s_timeScale; }
    // Seconds of game time since the loop began.
    static double GameTime() { return s_gameTime; }
    static std::uint64_t FrameCount() { return s_frameCount; }
    // Scales game time (1 = normal); routines and fixed steps follow it.
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }

    // Restarts the clock (a new run, or a test).
    static void Reset();

private:
    friend class Loop;

    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline float s_timeScale = 1.0f;
    static inline double s_gameTime = 0.0;
    static inline std::uint64_t s_frameCount = 0;
    static inline bool s_inFixedStep = false;
};

} // namespace engine
