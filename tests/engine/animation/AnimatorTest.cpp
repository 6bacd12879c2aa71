/*
 * Drives a real scene through its loop and checks how an animator turns elapsed time into poses
 * and events. A test adds clips as named states, plays one and calls Frame; the loop passes the
 * time step to the animation system, which advances the enabled animators. Events run operations
 * registered by name on the animated object, and the tests record those calls. Several tests have
 * an operation change the scene or the animator while a step is still running.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Opacity.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using engine::AnimatedProperty;
using engine::AnimationClip;

// A panel with a title below it, an animator on the panel, and the scene's animation
// system wired into a loop as the app wires it.
class AnimatorTest : public ::testing::Test
{
protected:
    // The initialisers run in the order the members are declared: the scene, then the system, then
    // the objects and the animator. Each uses something made before it, so reordering the fields
    // would break the setup.
    AnimatorTest()
        : m_system(m_scene.AddService(std::make_unique<engine::AnimationSystem>())),
          m_panel(m_scene.CreateObject("Panel")),
          m_title(m_scene.CreateObject("Title", &m_panel.GetTransform())),
          m_animator(m_panel.AddComponent<engine::Animator>()), m_loop(m_scene)
    {
        m_loop.StepAnimations = [this](float dt) { m_system.Step(dt); };
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    ~AnimatorTest() override { engine::Log::SetEcho(true); }

    // Records the operation's name, and the animator's time when it ran, each time it runs.
    void Record(engine::GameObject& object, const std::string& name)
    {
        // The name is captured by value because the operation runs long after this call has
        // returned.
        object.SetOperation(name, [this, name] { m_calls.push_back(name); });
    }
    int Calls(const std::string& name) const
    {
        return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), name));
    }

    // Owns what the references below point to, so it is declared first and destroyed last.
    engine::Scene m_scene;
    engine::AnimationSystem& m_system;
    engine::GameObject& m_panel;
    engine::GameObject& m_title;
    engine::Animator& m_animator;
    engine::Loop m_loop;
    // Names in the order they ran, shared by all recorded objects: the same name on two objects is
    // counted together.
    std::vector<std::string> m_calls;
};

TEST_F(AnimatorTest, EventsFireOnceEachInOrderWhateverTheStepSize)
{
    auto hide = std::make_shared<AnimationClip>(1.0f, false);
    hide->AddEvent(0.0f, "Begin");
    hide->AddEvent(0.5f, "Middle");
    hide->AddEvent(1.0f, "IsHidden");
    m_animator.AddState("Hide", hide);
    Record(m_panel, "Begin");
    Record(m_panel, "Middle");
    Record(m_panel, "IsHidden");

    // Each plan ends past the clip's length of 1. The plans cover many small steps with rounding,
    // steps landing exactly on event times, one step over all three events, an empty first step,
    // and a step from 0.49 to 0.51 across the middle event.
    const std::vector<std::vector<float>> stepPlans = {std::vector<float>(30, 0.05f),
                                                       {0.5f, 0.5f, 0.5f},
                                                       {5.0f},
                                                       {0.0f, 0.49f, 0.02f, 3.0f},
                                                       {0.999f, 0.001f, 1.0f}};
    for (const std::vector<float>& steps : stepPlans)
    {
        SCOPED_TRACE(steps.size());
        m_calls.clear();
        // Playing the state again after it has finished rewinds it, so its events are due again
        // for the next plan.
        ASSERT_TRUE(m_animator.Play("Hide"));
        EXPECT_TRUE(m_calls.empty()); // nothing fires before the first step
        for (float dt : steps)
            m_loop.Frame(dt);
        EXPECT_EQ(m_calls, (std::vector<std::string>{"Begin", "Middle", "IsHidden"}));
        EXPECT_FALSE(m_animator.IsPlaying());
        // Exact equality holds because the time stops at the clip's end, even after a step of 5.
        EXPECT_EQ(m_animator.NormalizedTime(), 1.0f);
        EXPECT_EQ(m_animator.CurrentState(), "Hide");
    }
}

TEST_F(AnimatorTest, EventFiresInTheStepThatReachesItsTime)
{
    auto clip = std::make_shared<AnimationClip>(1.0f, false);
    clip->AddEvent(0.5f, "Middle");
    m_animator.AddState("Play", clip);
    std::vector<float> firedAt;
    m_panel.SetOperation("Middle", [&] { firedAt.push_back(m_animator.Time()); });

    m_animator.Play("Play");
    // Four steps reach only 0.4. The fifth brings the time to about 0.5, and the sixth is there in
    // case float rounding leaves it just short, which is why the check below allows 0.11.
    for (int i = 0; i < 4; ++i)
        m_loop.Frame(0.1f);
    EXPECT_TRUE(firedAt.empty());
    m_loop.Frame(0.1f);
    m_loop.Frame(0.1f);
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_NEAR(firedAt[0], 0.5f, 0.11f);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsOnEveryLoop)
{
    auto pulse = std::make_shared<AnimationClip>(1.0f, true);
    pulse->AddEvent(0.25f, "Beat");
    pulse->AddEvent(1.0f, "LoopEnd");
    m_animator.AddState("Pulse", pulse);
    Record(m_panel, "Beat");
    Record(m_panel, "LoopEnd");

    struct Case
    {
        float Step;
        int Frames;
        int Beats;
        int LoopEnds;
    };
    // With 35 steps of 0.1 the time covers 3.5, passing 0.25, 1.25, 2.25 and 3.25 for four beats,
    // and 1, 2 and 3 for three loop ends. One step of 2.5 passes three beats and two ends, so a
    // single step can fire an event several times. Steps of 1.0 land on the end, which counts in
    // that same step.
    for (const Case& c : {Case{0.1f, 35, 4, 3}, Case{2.5f, 1, 3, 2}, Case{1.0f, 3, 3, 3}})
    {
        SCOPED_TRACE(c.Step);
        m_calls.clear();
        m_animator.Play("Pulse");
        for (int i = 0; i < c.Frames; ++i)
            m_loop.Frame(c.Step);
        EXPECT_EQ(Calls("Beat"), c.Beats);
        EXPECT_EQ(Calls("LoopEnd"), c.LoopEnds);
        EXPECT_TRUE(m_animator.IsPlaying());
        EXPECT_LT(m_animator.Time(), 1.0f);
    }
}

TEST_F(AnimatorTest, PropertiesFollowTheirKeys)
{
    auto show = std::make_shared<AnimationClip>(1.0f, false);
    show->AddTrack("", AnimatedProperty::ALPHA).Key(0.0f, 0.0f).Key(1.0f, 1.0f);
    show->AddTrack("Title", AnimatedProperty::POSITION)
        .Key(0.0f, glm::vec3(0))
        .Key(1.0f, glm::vec3(10, 20, 0));
    // The first key is not at time 0, so the value before 0.5 has to come from that key.
    show->AddTrack("Title", AnimatedProperty::SCALE).Key(0.5f, glm::vec3(2)).Key(1.0f, glm::vec3(4));
    show->AddTrack("Title", AnimatedProperty::ROTATION).Key(0.0f, 0.0f).Key(1.0f, 90.0f);
    show->AddTrack("Title", AnimatedProperty::ACTIVE).Key(0.0f, 0.0f).Key(0.5f, 1.0f);
    m_animator.AddState("Play", show);

    m_animator.Play("Play"); // poses at time 0 at once
    ASSERT_NE(m_panel.GetComponent<engine::Opacity>(), nullptr);
    EXPECT_FLOAT_EQ(m_panel.GetComponent<engine::Opacity>()->Value, 0.0f);
    EXPECT_FALSE(m_title.ActiveSelf());

    m_loop.Frame(0.25f);
    // The title has no Opacity of its own; its effective value comes from the panel, which is a
    // quarter of the way from 0 to 1.
    EXPECT_FLOAT_EQ(engine::Opacity::Effective(m_title), 0.25f);
    const glm::vec3 position = m_title.GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(position.x, 2.5f);
    EXPECT_FLOAT_EQ(position.y, 5.0f);
    EXPECT_FLOAT_EQ(m_title.GetTransform().LocalScale().x, 2.0f); // before its first key
    EXPECT_NEAR(m_title.GetTransform().AngleZ(), 22.5f, 1e-3f);
    EXPECT_FALSE(m_title.ActiveSelf()); // steps, never blends

    // The time is now 0.75, halfway between the scale keys at 0.5 and 1.0, so a scale from 2 to 4
    // reads 3. The active track has passed its key at 0.5.
    m_loop.Frame(0.5f);
    EXPECT_TRUE(m_title.ActiveSelf());
    EXPECT_FLOAT_EQ(m_title.GetTransform().LocalScale().y, 3.0f);

    // A step far past the end leaves every property on its last key.
    m_loop.Frame(10.0f);
    EXPECT_FLOAT_EQ(m_panel.GetComponent<engine::Opacity>()->Value, 1.0f);
    EXPECT_FLOAT_EQ(m_title.GetTransform().LocalPosition().y, 20.0f);
    EXPECT_NEAR(m_title.GetTransform().AngleZ(), 90.0f, 1e-3f);
    EXPECT_EQ(m_panel.Components().size(), 2u); // one Opacity added, once
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 0u);
}

TEST_F(AnimatorTest, EventThatDestroysTheObjectStopsItSafely)
{
    auto hide = std::make_shared<AnimationClip>(0.5f, false);
    // Both events share one time, so the second is still waiting in the same step when the first
    // destroys the object.
    hide->AddEvent(0.5f, "IsHidden");
    hide->AddEvent(0.5f, "After");
    m_animator.AddState("Hide", hide);
    // After this runs, m_panel, m_title and m_animator refer to destroyed objects, so the rest of
    // the test must not touch them.
    m_panel.SetOperation("IsHidden", [this] { m_scene.Destroy(m_panel); });
    Record(m_panel, "After");

    // A second animated object enabled after the panel still advances in the same step.
    engine::GameObject& other = m_scene.CreateObject("Other");
    auto& otherAnimator = other.AddComponent<engine::Animator>();
    otherAnimator.AddState("Hide", hide);
    Record(other, "IsHidden");

    m_animator.Play("Hide");
    otherAnimator.Play("Hide");
    m_loop.Frame(1.0f);

    EXPECT_EQ(m_scene.Find("Panel"), nullptr);
    EXPECT_EQ(Calls("After"), 0);
    EXPECT_EQ(Calls("IsHidden"), 1); // the other object's
    // The remaining animator has finished its clip but is still enabled, so it is still counted.
    EXPECT_EQ(m_system.Count(), 1u);
    m_loop.Frame(1.0f);
    EXPECT_EQ(m_system.Count(), 1u);
}

TEST_F(AnimatorTest, EventMayPlayAnotherStateFromInsideIt)
{
    auto hide = std::make_shared<AnimationClip>(0.5f, false);
    hide->AddEvent(0.5f, "IsHidden");
    hide->AddEvent(0.5f, "Late");
    auto show = std::make_shared<AnimationClip>(1.0f, false);
    show->AddTrack("", AnimatedProperty::ALPHA).Key(0.0f, 0.0f).Key(1.0f, 1.0f);
    show->AddEvent(1.0f, "Shown");
    m_animator.AddState("Hide", hide);
    m_animator.AddState("Play", show);
    // Plays a new state while the system is still going through the old state's events.
    m_panel.SetOperation("IsHidden", [this] { m_animator.Play("Play"); });
    Record(m_panel, "Late");
    Record(m_panel, "Shown");

    m_animator.Play("Hide");
    // The step overshoots the old clip by 1.5. None of that is carried into the new state, which
    // stays at time 0 with its first pose until the next frame.
    m_loop.Frame(2.0f);
    EXPECT_EQ(m_animator.CurrentState(), "Play");
    EXPECT_TRUE(m_animator.IsPlaying());
    EXPECT_EQ(m_animator.Time(), 0.0f);
    EXPECT_EQ(Calls("Late"), 0); // the old state's remaining events are dropped
    EXPECT_FLOAT_EQ(m_panel.GetComponent<engine::Opacity>()->Value, 0.0f);

    m_loop.Frame(0.5f);
    EXPECT_FLOAT_EQ(m_panel.GetComponent<engine::Opacity>()->Value, 0.5f);
    m_loop.Frame(0.5f);
    EXPECT_EQ(Calls("Shown"), 1);
    EXPECT_FALSE(m_animator.IsPlaying());
}

TEST_F(AnimatorTest, EventRestartingItsOwnStateRunsOncePerStep)
{
    auto blink = std::make_shared<AnimationClip>(0.1f, false);
    blink->AddEvent(0.1f, "Again");
    m_animator.AddState("Blink", blink);
    int calls = 0;
    m_panel.SetOperation("Again",
                         [&]
                         {
                             ++calls;
                             m_animator.Play("Blink");
                         });

    m_animator.Play("Blink");
    // The step is ten times the clip's length. If leftover time went to the restarted clip, the
    // operation would run again within this frame, and with a clip that restarts itself a step
    // could run it many times.
    m_loop.Frame(1.0f);
    EXPECT_EQ(calls, 1);
    m_loop.Frame(1.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(m_animator.IsPlaying());
}

TEST_F(AnimatorTest, OnlyEnabledAnimatorsAdvance)
{
    auto clip = std::make_shared<AnimationClip>(1.0f, false);
    m_animator.AddState("Play", clip);
    m_animator.Play("Play");
    EXPECT_EQ(m_system.Count(), 1u);

    // Deactivating the object takes its animator out of the system, so the frame below does not
    // move its time.
    m_panel.SetActive(false);
    EXPECT_EQ(m_system.Count(), 0u);
    m_loop.Frame(0.5f);
    EXPECT_EQ(m_animator.Time(), 0.0f);

    m_panel.SetActive(true);
    // Turning the component off and on must leave it registered once; a second entry would advance
    // it by 1.0 instead of 0.5 in the next frame.
    m_animator.SetEnabled(false);
    m_animator.SetEnabled(true);
    EXPECT_EQ(m_system.Count(), 1u);
    m_loop.Frame(0.5f);
    EXPECT_FLOAT_EQ(m_animator.Time(), 0.5f);

    // Stopping freezes the time where it is and does not rewind it.
    m_animator.Stop();
    m_loop.Frame(0.25f);
    EXPECT_FLOAT_EQ(m_animator.Time(), 0.5f);
    EXPECT_FALSE(m_animator.IsPlaying());
}

TEST_F(AnimatorTest, AnimatorEnabledByAnEventFirstAdvancesOnTheNextStep)
{
    engine::GameObject& later = m_scene.CreateObject("Later");
    later.SetActive(false);
    auto& laterAnimator = later.AddComponent<engine::Animator>();
    auto clip = std::make_shared<AnimationClip>(1.0f, false);
    laterAnimator.AddState("Play", clip);
    // A state can be started while the object is inactive; its time just does not move yet.
    laterAnimator.Play("Play");

    auto open = std::make_shared<AnimationClip>(0.1f, false);
    open->AddEvent(0.1f, "Open");
    m_animator.AddState("Open", open);
    m_panel.SetOperation("Open", [&] { later.SetActive(true); });
    m_animator.Play("Open");

    // The panel's event activates the other object in the middle of this step. Its animator waits
    // for the next one, so it reads 0 here and 0.2, not 0.4, after the second frame.
    m_loop.Frame(0.2f);
    EXPECT_EQ(laterAnimator.Time(), 0.0f);
    m_loop.Frame(0.2f);
    EXPECT_FLOAT_EQ(laterAnimator.Time(), 0.2f);
}

TEST_F(AnimatorTest, UnknownStateOrOperationIsLoggedAndPlayGoesOn)
{
    auto clip = std::make_shared<AnimationClip>(1.0f, true);
    clip->AddEvent(0.5f, "Nobody");
    clip->AddTrack("Missing/Child", AnimatedProperty::ALPHA).Key(0.0f, 1.0f);
    m_animator.AddState("Play", clip);
    m_animator.Play("Play");
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 1u); // the missing child, once per play
    EXPECT_NE(engine::Log::LastLine().find("Missing/Child"), std::string::npos);

    // A failed Play adds its own warning and leaves the current state running.
    EXPECT_FALSE(m_animator.Play("Nope"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 2u);
    EXPECT_EQ(m_animator.CurrentState(), "Play");
    // Five steps of 0.5 reach 2.5, so the looping clip meets its event at 0.5, 1.5 and 2.5. Only
    // the first of those three adds a warning.
    for (int i = 0; i < 5; ++i)
        m_loop.Frame(0.5f);
    EXPECT_TRUE(m_animator.IsPlaying());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), 3u); // the missing operation, once per play
    EXPECT_NE(engine::Log::LastLine().find("Nobody"), std::string::npos);
}

} // namespace
