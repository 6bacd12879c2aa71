// A rewarded video from a screen's request to its one outcome, over the embedded video
// service playing through the game's overlay: the UI is blocked while it is requested
// and shown, and every way a request can end gives exactly one outcome.
#include "game/services/AdsManager.h"
#include "scene/SceneServices.h"
#include "support/PressButton.h"

#include "game/services/AdsConstants.h"
#include "game/services/AdsController.h"
#include "game/services/RewardedVideoOverlay.h"
#include "game/session/GameSession.h"

#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "platform/CompletionQueue.h"
#include "platform/EmbeddedRewardedVideo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{

using game::AdsManager;
using platform::Fault;
using platform::RequestKind;

constexpr float M_FRAME_S = 0.02f;
constexpr float M_STAND_IN_S = 1.0f;
constexpr float M_TIMEOUT_S = 3.0f;

// The game controller with its root UI group, the ad controller and manager, the overlay
// attached to the embedded service; the app's frame: drain the completions, count the
// service's time-out in real time.
struct AdScene
{
    explicit AdScene(const platform::FaultPlan& faults = {})
    {
        auto service = std::make_unique<platform::EmbeddedRewardedVideo>(
            completions, platform::RewardedVideoSettings{"rewardedVideo", M_STAND_IN_S, M_TIMEOUT_S, true},
            faults);
        video = service.get();
        scene.AddService<platform::RewardedVideo>(std::move(service));
        root = &scene.CreateObject("RootUi").AddComponent<engine::UiGroup>();
        session.RootUiGroup = root; // as the game controller publishes it
        overlay = &scene.CreateObject("RewardedVideoOverlay").AddComponent<game::RewardedVideoOverlay>();
        video->SetPresenter(overlay);
        controller = &scene.CreateObject("AdsController").AddComponent<game::AdsController>();
        ads = &scene.CreateObject("Ads").AddComponent<AdsManager>();
        ads->AdsController = controller;
        Subscriptions.Add(
            ads->SignaOnUserEarnedIncentive.Connect([this](bool success) { Outcomes.push_back(success); }));
    }
    ~AdScene() { video->SetPresenter(nullptr); } // the overlay goes with the scene's objects

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            loop.Frame(M_FRAME_S);
    }
    // Past the stand-in's end and the service's time-out.
    scene::SceneLoopHooks _platformUpdate()
    {
        scene::SceneLoopHooks hooks;
        hooks.BeforePointer = [this](engine::Input&) {
            if (video)
                video->Update(engine::Time::UnscaledDeltaTime());
            completions.DrainCompletions();
        };
        return hooks;
    }
    void Settle() { Frames(static_cast<int>(M_TIMEOUT_S / M_FRAME_S) + 5); }

    platform::CompletionQueue completions; // outlives the scene and its service
    engine::Scene scene;
    engine::Loop loop{scene};
    // The video's clock and its answers each frame, as the program's platform update does.
    game::GameSession& session = *scene::AddSceneServices(scene, loop, {}, _platformUpdate()).Session;
    platform::EmbeddedRewardedVideo* video = nullptr;
    engine::UiGroup* root = nullptr;
    game::RewardedVideoOverlay* overlay = nullptr;
    game::AdsController* controller = nullptr;
    AdsManager* ads = nullptr;
    std::vector<bool> Outcomes;
    engine::Connections Subscriptions; // what the test listens to
};

class AdsManagerTest : public ::testing::Test
{
protected:
    AdsManagerTest()
    {
        engine::Log::SetEcho(false);
        engine::Time::Reset();
    }
    ~AdsManagerTest() override { engine::Log::SetEcho(true); }
};

TEST_F(AdsManagerTest, EveryEndingGivesOneOutcomeAndUnblocksTheUi)
{
    struct Case
    {
        const char* Name;
        platform::FaultPlan Faults;
        std::function<void(AdScene&)> Before; // before the request
        const char* Placement;
        std::function<void(AdScene&)> During; // while the video shows
        bool Outcome;
        bool Immediate; // answered within ShowAds
    };
    const std::vector<Case> cases = {
        {"watched to the end", {}, nullptr, "rewardedVideo", nullptr, true, false},
        {"skipped",
         {},
         nullptr,
         "rewardedVideo",
         [](AdScene& s) {
             s.Frames(10);
             PressButton(*s.overlay->BtnSkip);
         },
         false,
         false},
        {"overlay stalled until the time-out",
         {},
         nullptr,
         "rewardedVideo",
         [](AdScene& s) { s.overlay->Object().SetActive(false); },
         false,
         false},
        {"service failed", platform::FaultPlan().Inject(RequestKind::AD_SHOW, Fault::FAIL), nullptr,
         "rewardedVideo", nullptr, false, false},
        {"service cancelled", platform::FaultPlan().Inject(RequestKind::AD_SHOW, Fault::CANCEL), nullptr,
         "rewardedVideo", nullptr, false, false},
        {"no overlay",
         {},
         [](AdScene& s) { s.video->SetPresenter(nullptr); },
         "rewardedVideo",
         nullptr,
         false,
         false},
        {"no ad controller",
         {},
         [](AdScene& s) { s.ads->AdsController = nullptr; },
         "rewardedVideo",
         nullptr,
         false,
         true},
        {"another placement", {}, nullptr, "interstitial", nullptr, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        AdScene s(c.Faults);
        if (c.Before)
            c.Before(s);
        s.ads->ShowAds(c.Placement);
        EXPECT_EQ(s.root->Interactable, c.Immediate);
        EXPECT_EQ(s.ads->IsRequested(), !c.Immediate);
        if (c.During)
            c.During(s);
        s.Settle();
        EXPECT_EQ(s.Outcomes, std::vector<bool>{c.Outcome});
        EXPECT_TRUE(s.root->Interactable);
        EXPECT_FALSE(s.ads->IsRequested());
        EXPECT_FALSE(s.overlay->IsPlaying());
        EXPECT_FALSE(s.overlay->Panel->ActiveSelf());
    }
}

TEST_F(AdsManagerTest, WaitingScreensHearTheOutcomeOnceAndAScreenThatLeftHearsNothing)
{
    AdScene s;
    // Two screens waiting remove themselves in their handlers, as screens do.
    std::vector<int> heard(3, 0);
    std::vector<engine::Connection> waiting(3);
    for (int screen = 0; screen < 3; ++screen)
        waiting[screen] = s.ads->SignaOnUserEarnedIncentive.Connect([&waiting, &heard, screen](bool) {
            ++heard[screen];
            waiting[screen].Disconnect();
        });
    waiting[2].Disconnect(); // this screen stopped waiting
    s.ads->ShowAds(game::AdsConstants::ZONE_ID_REWARDED_VIDEO);
    s.Settle();
    EXPECT_EQ(heard, (std::vector<int>{1, 1, 0}));

    // A second video later reaches only those still subscribed.
    s.ads->ShowAds(game::AdsConstants::ZONE_ID_REWARDED_VIDEO);
    s.Settle();
    EXPECT_EQ(heard, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(s.Outcomes, (std::vector<bool>{true, true}));
}

TEST_F(AdsManagerTest, SecondRequestWhileOneShowsIsIgnored)
{
    AdScene s;
    s.ads->ShowAds(game::AdsConstants::ZONE_ID_REWARDED_VIDEO);
    s.Frames(5);
    s.ads->ShowAds(game::AdsConstants::ZONE_ID_REWARDED_VIDEO);
    EXPECT_FALSE(s.root->Interactable);
    EXPECT_TRUE(s.overlay->IsPlaying());
    s.Settle();
    EXPECT_EQ(s.Outcomes, std::vector<bool>{true});
    EXPECT_TRUE(s.root->Interactable);
}

} // namespace
