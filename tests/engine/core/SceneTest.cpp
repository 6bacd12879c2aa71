/*
 * Drives a scene through simulated frames and checks the order in which components, transforms and
 * routines react. Most tests attach a component that appends a short code for each hook to a
 * shared string, call Frame with a chosen length in seconds, then compare the whole string, so an
 * extra, missing or misplaced hook fails the test. Frame lengths matter: they decide how many
 * fixed steps run and when routines fall due, and a frame of zero seconds runs the per-frame hooks
 * without a fixed step. Clearing the string between phases limits each comparison to what came
 * after.
 */
#include "engine/core/Scene.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Records every hook it receives into a shared log, tagged with its name.
class Recorder : public engine::Component
{
public:
    Recorder(std::string* log, char tag) : m_log(log), m_tag(tag) {}
    void Awake() override { _note("A"); }
    void OnEnable() override { _note("E"); }
    void OnDisable() override { _note("D"); }
    void Start() override { _note("S"); }
    void FixedUpdate() override { _note("F"); }
    void Update() override { _note("U"); }
    void LateUpdate() override { _note("L"); }
    void OnDestroy() override { _note("X"); }

private:
    // Tag 'a' and hook "U" append "aU ". The trailing space is part of each entry, so expected
    // strings end in one too.
    void _note(const char* hook) { *m_log += std::string(1, m_tag) + hook + " "; }
    std::string* m_log;
    char m_tag;
};

class SceneTest : public ::testing::Test
{
protected:
    // Time keeps its state outside the fixture, so it is reset for each test; otherwise one test's
    // frames would carry over into the next.
    void SetUp() override { engine::Time::Reset(); }
    std::string log; // first: the scene's OnDestroy hooks write into it
    engine::Scene scene;
    // Built from the scene, so it has to be declared after it.
    engine::Loop loop{scene};
};

// Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first frame
// and comes ahead of the fixed step. A frame of exactly FIXED_STEP gives one FixedUpdate and one
// physics call. Hooks and loop phases go to separate strings, so their order relative to each
// other is not checked here.
TEST_F(SceneTest, FrameRunsHooksInOrder)
{
    std::string phases;
    loop.PollInput = [&] { phases += "in "; };
    loop.StepPhysics = [&](float) { phases += "phys "; };
    loop.StepAnimations = [&](float) { phases += "anim "; };
    loop.Render = [&] { phases += "render "; };
    loop.MixAudio = [&] { phases += "audio "; };
    engine::GameObject& object = scene.CreateObject("Probe");
    object.AddComponent<Recorder>(&log, 'a');
    EXPECT_EQ(log, "aA aE ");

    log.clear();
    loop.Frame(engine::Time::FIXED_STEP);
    EXPECT_EQ(log, "aS aF aU aL ");
    EXPECT_EQ(phases, "in phys anim render audio ");
}

TEST_F(SceneTest, FixedStepsCatchUpWithCap)
{
    struct Case
    {
        float Frame;
        int Steps;
    };
    // The cases share one loop, so time left over carries on: the first 0.01 s is too short for a
    // step and the second completes it. 0.065 s gives three steps with 0.005 s over, and the 10 s
    // stall is cut to five.
    for (const Case c : {Case{0.02f, 1}, Case{0.01f, 0}, Case{0.01f, 1}, Case{0.065f, 3}, Case{10.0f, 5}})
    {
        loop.Frame(c.Frame);
        EXPECT_EQ(loop.LastFixedSteps(), c.Steps) << "frame of " << c.Frame << " s";
    }
    loop.Frame(0.02f); // the stall's debt was dropped, not carried
    EXPECT_EQ(loop.LastFixedSteps(), 1);
}

TEST_F(SceneTest, ActivationFollowsTheHierarchy)
{
    engine::GameObject& parent = scene.CreateObject("Parent");
    engine::GameObject& child = scene.CreateObject("Child", &parent.GetTransform());
    child.AddComponent<Recorder>(&log, 'c');
    log.clear();

    // Switching the parent off disables the child's component although the child's own flag stays
    // on. Clearing that flag next logs nothing, since the child is already inactive, and the
    // parent's return cannot wake it. Only setting the flag again does, hence one D and one E in
    // all.
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.SetActive(true);
    EXPECT_EQ(log, "cD cE ");

    // A disabled component on an active object gets no frame hooks.
    child.GetComponent<Recorder>()->SetEnabled(false);
    log.clear();
    loop.Frame(0.02f);
    EXPECT_EQ(log, "");
}

// The hooks of a built tree are held back until the builder has returned, then run parent first,
// with each object's Awake and OnEnable together.
TEST_F(SceneTest, TemplateTreeAwakensOnlyWhenBuilt)
{
    // A value the log never holds, so the empty string expected below also proves that the builder
    // ran.
    std::string seenDuringBuild = "unset";
    engine::Template blueprint("Panel", [&](engine::GameObject& root) {
        root.AddComponent<Recorder>(&log, 'r');
        engine::GameObject& child = root.GetScene().CreateObject("Title", &root.GetTransform());
        child.AddComponent<Recorder>(&log, 't');
        // Only the first build is sampled; by the second, the log already holds the first tree's
        // hooks.
        if (seenDuringBuild == "unset")
            seenDuringBuild = log;
    });
    engine::GameObject& a = scene.Instantiate(blueprint, nullptr, {3, 4, 0});
    engine::GameObject& b = scene.Instantiate(blueprint);
    EXPECT_EQ(seenDuringBuild, "");
    EXPECT_EQ(log, "rA rE tA tE rA rE tA tE ");
    EXPECT_NE(a.InstanceId(), b.InstanceId());
    EXPECT_NE(a.InstanceId(), blueprint.InstanceId());
    EXPECT_EQ(a.Name(), "Panel");
    EXPECT_EQ(a.GetTransform().Position(), glm::vec3(3, 4, 0));
    ASSERT_NE(a.FindChild("Title"), nullptr);
    // The child was given no offset of its own, so it lands where Instantiate placed the root.
    EXPECT_EQ(a.FindChild("Title")->GetTransform().Position(), glm::vec3(3, 4, 0));
}

TEST_F(SceneTest, DestructionIsDeferredButImmediateInactive)
{
    engine::GameObject& parent = scene.CreateObject("Parent");
    engine::GameObject& child = scene.CreateObject("Child", &parent.GetTransform());
    child.AddComponent<Recorder>(&log, 'c');
    loop.Frame(0.02f);
    log.clear();

    // Destroying twice must count once: the log below has a single D. The objects are inactive and
    // unfindable at once, but still counted until the next frame removes them and runs OnDestroy.
    scene.Destroy(parent);
    scene.Destroy(parent);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_EQ(scene.Find("Child"), nullptr);
    child.SetActive(true); // a destroyed object can't come back
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(log, "cD ");
    EXPECT_EQ(scene.ObjectCount(), 2u);
    loop.Frame(0.0f);
    EXPECT_EQ(log, "cD cX ");
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, ObjectDestroyedFromAnotherOnDestroyGetsItsOwnSweep)
{
    // The dying object takes a sibling's child down with it from its OnDestroy.
    struct TakesAlong : engine::Component
    {
        engine::GameObject* Victim = nullptr;
        void OnDestroy() override { GetScene().Destroy(*Victim); }
    };
    engine::GameObject& holder = scene.CreateObject("Holder");
    engine::GameObject& victim = scene.CreateObject("Victim", &holder.GetTransform());
    victim.AddComponent<Recorder>(&log, 'v');
    scene.CreateObject("Dying").AddComponent<TakesAlong>().Victim = &victim;
    loop.Frame(0.02f);
    log.clear();

    scene.Destroy(*scene.Find("Dying"));
    scene.FlushDestroyed();
    // Both hooks come from the one FlushDestroyed call: the victim is marked while the sweep is
    // under way and is still removed before it returns.
    EXPECT_EQ(log, "vD vX ");
    EXPECT_EQ(holder.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(scene.ObjectCount(), 1u);

    scene.Destroy(holder); // would walk a freed child if the victim were still listed
    scene.FlushDestroyed();
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, ComponentSwitchedOffBeforeItsStartStartsWhenNextOn)
{
    engine::GameObject& pooled = scene.CreateObject("Pooled");
    pooled.AddComponent<Recorder>(&log, 'p');
    pooled.SetActive(false);
    for (int frame = 0; frame < 3; ++frame)
        loop.Frame(0.02f);
    EXPECT_EQ(log, "pA pE pD ");

    log.clear();
    pooled.SetActive(true);
    loop.Frame(0.02f);
    // Awake is not repeated, while the Start missed during the three inactive frames runs now,
    // after OnEnable and before the first FixedUpdate.
    EXPECT_EQ(log, "pE pS pF pU pL ");
}

TEST_F(SceneTest, ObjectsMadeDuringAFrameActNextFrame)
{
    struct Spawner : engine::Component
    {
        std::string* Log;
        explicit Spawner(std::string* log) : Log(log) {}
        void Update() override
        {
            if (!Spawned)
                GetScene().CreateObject("Late").AddComponent<Recorder>(Log, 'n');
            Spawned = true;
        }
        bool Spawned = false;
    };
    scene.CreateObject("Spawner").AddComponent<Spawner>(&log);
    loop.Frame(0.0f);
    // The new object wakes inside the spawner's Update but gets no LateUpdate in that same frame.
    // Zero-length frames keep F out of both logs.
    EXPECT_EQ(log, "nA nE ");
    log.clear();
    loop.Frame(0.0f);
    EXPECT_EQ(log, "nS nU nL ");
}

TEST_F(SceneTest, RoutineWaitsGameSecondsAndDiesWithItsOwner)
{
    engine::GameObject& owner = scene.CreateObject("Owner");
    engine::GameObject& doomed = scene.CreateObject("Doomed");
    int fired = 0, doomedFired = 0;
    scene.GetRoutines().Start(owner, 0.5f, [&] { ++fired; });
    scene.GetRoutines().Start(doomed, 0.5f, [&] { ++doomedFired; });
    // 24 frames of 0.02 s make 0.48 s, just short of the wait; the 25th reaches 0.5 s. The 50
    // frames at the end show that a routine fires only once.
    for (int frame = 0; frame < 24; ++frame)
        loop.Frame(0.02f);
    EXPECT_EQ(fired, 0) << "0.48 s have passed";
    scene.Destroy(doomed);
    loop.Frame(0.02f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(doomedFired, 0);
    for (int frame = 0; frame < 50; ++frame)
        loop.Frame(0.02f);
    EXPECT_EQ(fired, 1);
}

// Routines due in the same frame run in the order they were started; those still waiting
// keep theirs; a routine started by a callback waits its own time.
TEST_F(SceneTest, RoutinesDueTogetherRunInStartOrder)
{
    engine::GameObject& owner = scene.CreateObject("Owner");
    // Hides the fixture's log of the same name; no recorder is used here.
    std::string log;
    engine::Routines& routines = scene.GetRoutines();
    routines.Start(owner, 0.05f, [&] { log += 'a'; });
    routines.Start(owner, 0.5f, [&] { log += 'x'; });
    routines.Start(owner, 0.045f, [&] {
        log += 'b';
        routines.Start(owner, 0.02f, [&] { log += 'n'; });
    });
    routines.Start(owner, 0.5f, [&] { log += 'y'; });
    routines.Start(owner, 0.041f, [&] { log += 'c'; });
    // The waits of 0.05, 0.045 and 0.041 s all end between the second frame (0.04 s) and the third
    // (0.06 s). Sorting by due time would give "cba", so "abc" proves start order.
    for (int frame = 0; frame < 3; ++frame)
        loop.Frame(0.02f);
    EXPECT_EQ(log, "abc");
    loop.Frame(0.02f);
    EXPECT_EQ(log, "abcn");
    // These bring the total to 29 frames, or 0.58 s, past the 0.5 s that x and y wait.
    for (int frame = 0; frame < 25; ++frame)
        loop.Frame(0.02f);
    EXPECT_EQ(log, "abcnxy");
}

TEST_F(SceneTest, TransformComposesParentPose)
{
    engine::GameObject& parent = scene.CreateObject("Parent");
    engine::GameObject& child = scene.CreateObject("Child", &parent.GetTransform());
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetAngleZ(90);
    parent.GetTransform().SetLocalScale({2, 2, 1});
    child.GetTransform().SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns 90 degrees to
    // (0, 2, 0) and moves to (10, 2, 0).
    const glm::vec3 world = child.GetTransform().Position();
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    EXPECT_NEAR(child.GetTransform().AngleZ(), 90, 1e-4);

    child.GetTransform().SetParent(nullptr); // keeps the world pose
    EXPECT_NEAR(child.GetTransform().Position().y, 2, 1e-5);
    child.GetTransform().SetPosition({0, 0, 0});
    // The child stays at the world origin under its new parent; keeping its local zero instead
    // would put it at (10, 0, 0).
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    EXPECT_NEAR(glm::length(child.GetTransform().Position()), 0, 1e-5);
}

} // namespace
