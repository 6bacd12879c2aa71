/*
 * Advances the game by one frame, turning real seconds into scaled game time and paying that out
 * in fixed steps before the per-frame phases run. The accumulator carries the unpaid remainder
 * into the next frame.
 */
#include "engine/core/Loop.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine
{

void Time::Reset()
{
    s_deltaTime = 0.0f;
    s_unscaledDeltaTime = 0.0f;
    s_timeScale = 1.0f;
    s_gameTime = 0.0;
    s_frameCount = 0;
    s_inFixedStep = false;
}

void Loop::FixedStep()
{
    Time::s_inFixedStep = true;
    m_scene.FixedUpdate();
    if (StepPhysics)
        StepPhysics(Time::FIXED_STEP * Time::s_timeScale);
    Time::s_inFixedStep = false;
}

void Loop::Frame(float seconds)
{
    if (seconds < 0)
        seconds = 0;
    const float scaled = seconds * Time::s_timeScale;
    Time::s_unscaledDeltaTime = seconds;
    Time::s_deltaTime = scaled;

    // 1. input
    if (PollInput)
        PollInput();

    // 2. fixed steps
    m_accumulator += scaled;
    m_lastFixedSteps = 0;
    // Step and owed time scale alike: at scale 0.5 a 0.04 s frame owes 0.02 s in steps of 0.01 s,
    // still two steps. At scale 0 the loop must be skipped, or it would run to the cap every
    // frame.
    const double step = Time::FIXED_STEP * Time::s_timeScale;
    if (step > 0)
    {
        // A tiny epsilon so that a frame of exactly 0.02 s runs exactly one step.
        while (m_accumulator + 1e-9 >= step && m_lastFixedSteps < MAX_FIXED_STEPS)
        {
            FixedStep();
            m_accumulator -= step;
            ++m_lastFixedSteps;
        }
        // A 0.15 s frame at scale 1 runs five steps and drops the remaining 0.05 s; a remainder
        // shorter than a step is kept.
        if (m_lastFixedSteps == MAX_FIXED_STEPS && m_accumulator >= step)
            m_accumulator = 0.0;
    }

    // 3. frame hooks
    m_scene.Update();
    // 4. routines
    m_scene.GetRoutines().Update(scaled);
    // 5. animations
    if (StepAnimations)
        StepAnimations(scaled);
    // 6. late hooks
    m_scene.LateUpdate();
    // 7. destruction
    m_scene.FlushDestroyed();
    // 8. render
    if (Render)
        Render();
    // 9. audio
    if (MixAudio)
        MixAudio();

    Time::s_gameTime += scaled;
    ++Time::s_frameCount;
}

} // namespace engine
