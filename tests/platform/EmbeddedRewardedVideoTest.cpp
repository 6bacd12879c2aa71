#include "platform/EmbeddedRewardedVideo.h"

#include "engine/core/Log.h"
#include "platform/CompletionQueue.h"
#include "platform/VideoPresenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
using platform::EmbeddedRewardedVideo;
using platform::ShowResult;

// Stands in for the game's ad overlay: remembers what it was asked to play and answers
// only when the test says so.
struct FakePresenter : platform::VideoPresenter
{
    void StartVideo(float seconds, bool skippable, EndCallback onEnd) override
    {
        ++Starts;
        Seconds = seconds;
        Skippable = skippable;
        OnEnd = std::move(onEnd);
    }
    void StopVideo() override { ++Stops; }

    int Starts = 0;
    int Stops = 0;
    float Seconds = 0.0f;
    bool Skippable = false;
    EndCallback OnEnd;
};

class EmbeddedRewardedVideoTest : public ::testing::Test
{
public: // the cases of the table below reach in
    EmbeddedRewardedVideoTest()
    {
        engine::Log::SetEcho(false);
        Video->Initialise("test-game", true);
        Video->SetPresenter(&Presenter);
    }
    ~EmbeddedRewardedVideoTest() override { engine::Log::SetEcho(true); }

    // Starts a show whose results collect in Results.
    void Show(const std::string& placement = "rewardedVideo")
    {
        Video->Show(placement, [this](ShowResult result) { Results.push_back(result); });
    }

    platform::CompletionQueue Completions;
    FakePresenter Presenter; // outlives the service, which may take it down when destroyed
    platform::RewardedVideoSettings Settings{"rewardedVideo", 5.0f, 30.0f, true};
    std::unique_ptr<EmbeddedRewardedVideo> Video =
        std::make_unique<EmbeddedRewardedVideo>(Completions, Settings);
    std::vector<ShowResult> Results;
};

TEST_F(EmbeddedRewardedVideoTest, EveryEndingGivesExactlyOneResult)
{
    struct Case
    {
        const char* Name;
        std::function<void(EmbeddedRewardedVideoTest&)> Play; // what happens while the video shows
        ShowResult Expected;
        int Stops; // the overlay is taken down by the service
    };
    const std::vector<Case> cases = {
        {"watched to the end", [](auto& t) { t.Presenter.OnEnd(true); }, ShowResult::FINISHED, 0},
        {"skipped", [](auto& t) { t.Presenter.OnEnd(false); }, ShowResult::SKIPPED, 0},
        {"no answer",
         [](auto& t) {
             t.Video->Update(29.0f);
             t.Completions.DrainCompletions();
             EXPECT_TRUE(t.Results.empty()); // still within the time-out
             t.Video->Update(1.0f);
         },
         ShowResult::FAILED, 1},
        {"overlay detached", [](auto& t) { t.Video->SetPresenter(nullptr); }, ShowResult::FAILED, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Results.clear();
        Presenter.Stops = 0;
        Video->SetPresenter(&Presenter);
        ASSERT_TRUE(Video->IsReady("rewardedVideo"));
        Show();
        EXPECT_FALSE(Video->IsReady("rewardedVideo"));
        EXPECT_EQ(Presenter.Seconds, 5.0f);
        EXPECT_TRUE(Presenter.Skippable);
        c.Play(*this);
        EXPECT_TRUE(Results.empty()); // handed over by the frame's drain only
        Completions.DrainCompletions();
        EXPECT_EQ(Results, std::vector<ShowResult>{c.Expected});
        EXPECT_EQ(Presenter.Stops, c.Stops);

        // Late and repeated answers, more time: nothing more arrives.
        Presenter.OnEnd(true);
        Presenter.OnEnd(false);
        Video->Update(100.0f);
        Completions.DrainCompletions();
        EXPECT_EQ(Results.size(), 1u);
    }
}

TEST_F(EmbeddedRewardedVideoTest, ShowsThatCannotStartFailAtOnce)
{
    Video->SetPresenter(nullptr);
    EXPECT_FALSE(Video->IsReady("rewardedVideo"));
    Show(); // no overlay
    Video->SetPresenter(&Presenter);
    Show("bannerVideo"); // not a placement of this service
    EmbeddedRewardedVideo uninitialised(Completions, Settings);
    uninitialised.SetPresenter(&Presenter);
    EXPECT_FALSE(uninitialised.IsReady("rewardedVideo"));
    uninitialised.Show("rewardedVideo", [this](ShowResult result) { Results.push_back(result); });
    Completions.DrainCompletions();
    EXPECT_EQ(Results, std::vector<ShowResult>(3, ShowResult::FAILED));
    EXPECT_EQ(Presenter.Starts, 0);
}

TEST_F(EmbeddedRewardedVideoTest, SecondShowFailsWhileTheFirstGoesOn)
{
    Show();
    Show();
    Completions.DrainCompletions();
    EXPECT_EQ(Results, std::vector<ShowResult>{ShowResult::FAILED});
    Presenter.OnEnd(true);
    Completions.DrainCompletions();
    EXPECT_EQ(Results, (std::vector<ShowResult>{ShowResult::FAILED, ShowResult::FINISHED}));
    EXPECT_EQ(Presenter.Starts, 1);
}

TEST_F(EmbeddedRewardedVideoTest, ShuttingDownMidVideoStillAnswers)
{
    Show();
    Video.reset();
    Presenter.OnEnd(true); // the overlay answers after the service is gone: ignored, no crash
    Completions.DrainCompletions();
    EXPECT_EQ(Results, std::vector<ShowResult>{ShowResult::FAILED});
    EXPECT_EQ(Presenter.Stops, 1);
}

} // namespace
