// The HUD cargo row with four slots whose animators record the state each played last,
// driven by the frame loop at a fixed frame time.
#include "game/pickups/CollectibleContainerDisplayer.h"
#include "scene/SceneServices.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/pickups/CollectibleCollectedDisplayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The fixture builds a container object with four child boxes, each carrying a slot and its own
// animator. A slot that has not played anything reads as the empty string, so an untouched slot
// shows as "" in the expected rows.
class CollectibleContainerDisplayerTest : public ::testing::Test
{
protected:
    // 1/16 s: frame times add up exactly.
    static constexpr float FRAME = 0.0625f;

    CollectibleContainerDisplayerTest()
    {
        // Time is reached through static calls, so it outlives a fixture; without the reset a test
        // would start from the time the last one left.
        engine::Time::Reset();
        // One clip serves all eight states, since the tests compare state names and not the
        // picture shown.
        auto clip = std::make_shared<const engine::AnimationClip>(0.1f, false);
        engine::GameObject& object = scene.CreateObject("CollectibleContainer");
        row = &object.AddComponent<game::CollectibleContainerDisplayer>();
        for (int i = 0; i < 4; ++i)
        {
            engine::GameObject& box = scene.CreateObject("Box" + std::to_string(i), &object.GetTransform());
            auto& slot = box.AddComponent<game::CollectibleCollectedDisplayer>();
            slot.Animator = &box.AddComponent<engine::Animator>();
            slot.Animator->AddState("Collect", clip);
            slot.Animator->AddState("Drop", clip);
            // The order of insertion is the slot index that State() and the expected rows use.
            row->AllBoxes.push_back(&slot);
        }
    }

    std::string State(int slot) const { return row->AllBoxes[slot]->Animator->CurrentState(); }
    std::vector<std::string> States() const
    {
        std::vector<std::string> states;
        for (int i = 0; i < 4; ++i)
            states.push_back(State(i));
        return states;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            loop.Frame(FRAME);
    }

    // Declaration order matters: the loop takes the scene, and the services take both, before the
    // constructor body adds any component.
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::AnimationSystem& animations = *scene::AddSceneServices(scene, loop, {}, {}).Animations;
    game::CollectibleContainerDisplayer* row = nullptr;
};

using Row = std::vector<std::string>;

TEST_F(CollectibleContainerDisplayerTest, FullRowIgnoresTheFifthBoxAndEmptiesOneSlotEveryQuarterSecond)
{
    for (int i = 0; i < 5; ++i)
        row->Collect();
    EXPECT_EQ(row->NumCollected(), 4);
    EXPECT_EQ(States(), (Row{"Collect", "Collect", "Collect", "Collect"}));

    row->Drop();
    // The count drops to zero inside Drop() itself, while the slots play their animation later,
    // frame by frame.
    EXPECT_EQ(row->NumCollected(), 0);
    // 3 * 0.0625 = 0.1875 s, still short of the first quarter second.
    Frames(3);
    EXPECT_EQ(States(), (Row{"Collect", "Collect", "Collect", "Collect"}));
    Frames(1); // 0.25 s
    EXPECT_EQ(States(), (Row{"Collect", "Collect", "Collect", "Drop"}));
    Frames(4); // 0.5 s
    EXPECT_EQ(States(), (Row{"Collect", "Collect", "Drop", "Drop"}));
    // Sixteen frames in all: the last two slots empty at 0.75 s and 1 s.
    Frames(8); // 1 s
    EXPECT_EQ(States(), (Row{"Drop", "Drop", "Drop", "Drop"}));
    EXPECT_EQ(row->NumToDrop(), -1);
}

TEST_F(CollectibleContainerDisplayerTest, OneSlotEmptiesPerFrameEvenAfterALongFrame)
{
    row->Collect();
    row->Collect();
    row->Drop();
    // 0.6 s spans two quarter seconds, yet only the last filled slot empties in this frame.
    loop.Frame(0.6f);
    EXPECT_EQ(States(), (Row{"Collect", "Drop", "", ""}));
    // 0.0625 s alone is less than an interval, so the second slot can empty here only because time
    // left over from the long frame still counts.
    loop.Frame(FRAME);
    EXPECT_EQ(States(), (Row{"Drop", "Drop", "", ""}));
}

TEST_F(CollectibleContainerDisplayerTest, BoxPickedUpRightAfterADeliveryEmptiesTheRestAtOnce)
{
    for (int i = 0; i < 3; ++i)
        row->Collect();
    row->Drop();
    loop.Frame(0.05f);
    loop.Frame(0.05f); // 0.1 s: no slot has emptied yet
    EXPECT_EQ(States(), (Row{"Collect", "Collect", "Collect", ""}));

    // Collecting in the middle of a sequence ends it without waiting for a frame: slots 1 and 2
    // drop, and the new box takes slot 0.
    row->Collect();
    EXPECT_EQ(States(), (Row{"Collect", "Drop", "Drop", ""}));
    EXPECT_EQ(row->NumCollected(), 1);
    EXPECT_EQ(row->NumToDrop(), -1);
    Frames(32); // 2 s later the new box still shows
    EXPECT_EQ(States(), (Row{"Collect", "Drop", "Drop", ""}));
}

TEST_F(CollectibleContainerDisplayerTest, DeliveryWithNoBoxOnBoardAnimatesNothing)
{
    row->Drop();
    EXPECT_EQ(row->NumToDrop(), -1);
    Frames(16);
    EXPECT_EQ(States(), (Row{"", "", "", ""}));
}

TEST_F(CollectibleContainerDisplayerTest, ResetEmptiesFilledSlotsAtOnceAndLetsARunningSequenceFinish)
{
    row->Collect();
    row->Collect();
    row->Reset();
    EXPECT_EQ(States(), (Row{"Drop", "Drop", "", ""}));
    EXPECT_EQ(row->NumCollected(), 0);

    for (int i = 0; i < 3; ++i)
        row->Collect();
    row->Drop();
    row->Reset(); // nothing filled: the emptying goes on
    EXPECT_EQ(States(), (Row{"Collect", "Collect", "Collect", ""}));
    // NumToDrop is the index of the next slot to empty: three boxes fill slots 0 to 2, so it
    // starts at 2 and counts down to -1.
    EXPECT_EQ(row->NumToDrop(), 2);
    // 12 * 0.0625 = 0.75 s, exactly three intervals for three slots.
    Frames(12);
    EXPECT_EQ(States(), (Row{"Drop", "Drop", "Drop", ""}));
}

} // namespace
