// The panel base: entry and exit animations, the end-of-exit signal, and panels without
// an animation controller or a layout rectangle; the HUD shows its score text as given.
#include "game/screens/DefaultDisplayer.h"
#include "game/screens/TopIGController.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using game::DefaultDisplayer;

class DefaultDisplayerTest : public ::testing::Test
{
protected:
    DefaultDisplayer& Panel(bool withAnimator)
    {
        engine::GameObject& object = scene.CreateObject("Panel");
        object.SetActive(false);
        DefaultDisplayer& panel = object.AddComponent<DefaultDisplayer>();
        if (withAnimator)
        {
            panel.Animator = &object.AddComponent<engine::Animator>();
            auto hide = std::make_shared<engine::AnimationClip>(0.1f, false);
            hide->AddEvent(0.1f, "IsHidden");
            panel.Animator->AddState("Play", std::make_shared<engine::AnimationClip>(0.1f, false));
            panel.Animator->AddState("Hide", hide);
        }
        Subscriptions.Add(panel.SignalIsHidden.Connect([this] { ++hidden; }));
        return panel;
    }

    engine::Scene scene;
    int hidden = 0;
    engine::Connections Subscriptions; // what the test listens to
};

TEST_F(DefaultDisplayerTest, ASecondHideDuringTheExitRaisesOnce)
{
    DefaultDisplayer& panel = Panel(true);
    panel.Show();
    EXPECT_TRUE(panel.Object().ActiveSelf());
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_EQ(panel.Animator->CurrentState(), "Play");

    panel.Hide();
    panel.Animator->Advance(0.05f);
    panel.Hide(); // ignored: the exit is not restarted
    EXPECT_TRUE(panel.IsHiding());
    EXPECT_FALSE(panel.IsOpen());
    panel.Animator->Advance(0.05f);
    panel.Animator->Advance(0.1f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(panel.IsHiding());
    EXPECT_TRUE(panel.Object().ActiveSelf()); // the base never switches its panel off

    panel.Show(); // from hidden it shows again, and can leave again
    panel.Hide();
    panel.Animator->Advance(0.1f);
    EXPECT_EQ(hidden, 2);
}

TEST_F(DefaultDisplayerTest, WithoutAnimatorItShowsAndHidesButNeverRaises)
{
    DefaultDisplayer& panel = Panel(false);
    panel.Show();
    EXPECT_TRUE(panel.Object().ActiveSelf());
    EXPECT_TRUE(panel.IsOpen());
    panel.Hide();
    EXPECT_TRUE(panel.IsHiding());
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(hidden, 0);
}

TEST_F(DefaultDisplayerTest, ShowReanchorsOnlyAPanelWithARectangle)
{
    DefaultDisplayer& bare = Panel(false);
    bare.Show(); // nothing to re-anchor

    DefaultDisplayer& panel = Panel(false);
    auto& rect = panel.Object().AddComponent<engine::RectTransform>();
    panel.Rect = &rect;
    rect.AnchorMin = {0.2f, 0.2f};
    rect.AnchorMax = {0.4f, 0.4f};
    rect.AnchoredPosition = {30.0f, 40.0f};
    rect.SizeDelta = {10.0f, 20.0f};
    panel.Show();
    EXPECT_EQ(rect.AnchorMin, glm::vec2(0, 0));
    EXPECT_EQ(rect.AnchorMax, glm::vec2(1, 1));
    EXPECT_EQ(rect.AnchoredPosition, glm::vec2(0, 0));
    EXPECT_EQ(rect.SizeDelta, glm::vec2(10, 20)); // the rest of its layout is its own
}

TEST(TopIGControllerTest, ScoreIsShownAsGiven)
{
    engine::Scene scene;
    auto& hud = scene.CreateObject("Hud").AddComponent<game::TopIGController>();
    hud.TxtScore = &hud.Object().AddComponent<engine::UiText>();
    for (const char* score : {"7/10", "12", "0/12"})
    {
        hud.SetScore(score);
        EXPECT_EQ(hud.TxtScore->Text, score);
    }
}

} // namespace
