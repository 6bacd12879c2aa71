// The overlay as the video service drives it: shown for its length in real time with the
// seconds left and the part played, skippable or not, taken down without an answer.
#include "game/services/RewardedVideoOverlay.h"

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using game::RewardedVideoOverlay;

// Plays videos on an overlay alone in a scene, in frames of 0.02 s, and gathers its answers. Start
// passes a callback that appends to Answers, so the list shows both what was answered and how
// often. The clock is global, so the fixture resets it before and after each test; otherwise the
// slow motion set in one test would carry over to the next.
constexpr float M_FRAME_S = 0.02f;

class RewardedVideoOverlayTest : public ::testing::Test
{
protected:
    RewardedVideoOverlayTest() { engine::Time::Reset(); }
    ~RewardedVideoOverlayTest() override { engine::Time::Reset(); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            loop.Frame(M_FRAME_S);
    }
    void Start(float seconds, bool skippable)
    {
        overlay.StartVideo(seconds, skippable, [this](bool finished) { Answers.push_back(finished); });
    }

    engine::Scene scene;
    engine::Loop loop{scene};
    RewardedVideoOverlay& overlay = scene.CreateObject("Overlay").AddComponent<RewardedVideoOverlay>();
    std::vector<bool> Answers;
};

TEST_F(RewardedVideoOverlayTest, PlaysItsLengthInRealTimeShowingWhatIsLeft)
{
    EXPECT_FALSE(overlay.Panel->ActiveSelf());
    engine::Time::SetTimeScale(0.25f); // slow motion does not stretch the video
    Start(2.0f, true);
    EXPECT_TRUE(overlay.Panel->ActiveSelf());
    EXPECT_EQ(overlay.TxtCountdown->Text, "2");
    float smallest = 2.0f, largest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) // 1.2 s
    {
        Frames(1);
        smallest = std::min(smallest, overlay.VideoIcon->LocalScale().x);
        largest = std::max(largest, overlay.VideoIcon->LocalScale().x);
    }
    // 60 frames of 0.02 s play 1.2 s of 2.0 s: 0.8 s is left, the countdown rounds it up to 1, and
    // the bar stands at 1.2 / 2.0 = 0.6.
    EXPECT_NEAR(overlay.Remaining(), 0.8f, 1e-3f);
    EXPECT_EQ(overlay.TxtCountdown->Text, "1");
    EXPECT_NEAR(overlay.ProgressFill->AnchorMax.x, 0.6f, 1e-3f);
    EXPECT_LT(smallest, 1.0f); // the icon beats
    EXPECT_GT(largest, 1.0f);
    EXPECT_TRUE(Answers.empty());

    // 40 more frames make 100 x 0.02 s = 2.0 s, the full length; the 50 after that would reveal a
    // repeated answer.
    Frames(40);
    EXPECT_EQ(Answers, std::vector<bool>{true});
    EXPECT_FALSE(overlay.IsPlaying());
    EXPECT_FALSE(overlay.Panel->ActiveSelf());
    Frames(50);
    EXPECT_EQ(Answers, std::vector<bool>{true});
}

TEST_F(RewardedVideoOverlayTest, OnlyASkippableVideoCanBeSkipped)
{
    for (const bool skippable : {true, false})
    {
        SCOPED_TRACE(skippable);
        Answers.clear();
        Start(1.0f, skippable);
        Frames(10);
        EXPECT_EQ(overlay.BtnSkip->Object().ActiveSelf(), skippable);
        // Called directly and not through the button, so the refusal must come from the overlay
        // itself, not just from the button being hidden.
        overlay.Skip();
        Frames(1);
        EXPECT_EQ(Answers, skippable ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(overlay.IsPlaying(), !skippable);
        // The video that cannot be skipped is still playing here; for the skipped one this stop
        // has nothing left to end.
        overlay.StopVideo();
    }
}

TEST_F(RewardedVideoOverlayTest, StoppedOrRestartedVideoIsNeverAnswered)
{
    Start(1.0f, true);
    Frames(10);
    overlay.StopVideo();
    EXPECT_FALSE(overlay.Panel->ActiveSelf());
    Frames(100);
    EXPECT_TRUE(Answers.empty());

    std::vector<bool> second;
    Start(1.0f, true);
    // Replaces the running video and its callback. 60 frames are 1.2 s, longer than either video,
    // so an answer from the first would have arrived by then.
    overlay.StartVideo(0.5f, true, [&](bool finished) { second.push_back(finished); });
    Frames(60);
    EXPECT_TRUE(Answers.empty());
    EXPECT_EQ(second, std::vector<bool>{true});
}

} // namespace
