// The embedded video-ad service. It has no videos: for its one placement it asks the
// game's overlay (a VideoPresenter) to play a short stand-in with a skip control, and
// turns the overlay's answer into the result. A request that the overlay never answers
// fails after a time-out, and one without an overlay fails at once, so every Show ends
// with exactly one result.
#pragma once

#include "platform/FaultPlan.h"
#include "platform/RewardedVideo.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace platform
{

class CompletionQueue;
class VideoPresenter;

struct RewardedVideoSettings
{
    std::string Placement = "rewardedVideo"; // the one placement this service has
    float StandInSeconds = 5.0f;             // how long the stand-in plays
    float TimeoutSeconds = 30.0f;            // real seconds without an answer before FAILED; > StandInSeconds
    bool Skippable = true;                   // the stand-in shows a skip control
};

class EmbeddedRewardedVideo final : public RewardedVideo
{
public:
    // completions must outlive this service.
    explicit EmbeddedRewardedVideo(CompletionQueue& completions, const RewardedVideoSettings& settings = {},
                                   const FaultPlan& faults = {});
    EmbeddedRewardedVideo(const EmbeddedRewardedVideo&) = delete;
    EmbeddedRewardedVideo& operator=(const EmbeddedRewardedVideo&) = delete;
    // A video still showing is taken down and its request ends as FAILED.
    ~EmbeddedRewardedVideo() override;

    void Initialise(const std::string& gameId, bool testMode) override;
    // Initialised, the placement is this service's, an overlay is attached and no other
    // video is showing.
    bool IsReady(std::string_view placement) const override;
    // A second Show while a video is showing fails at once; the first goes on.
    void Show(const std::string& placement, ShowCallback callback) override;

    // Attaches the overlay (not owned; null detaches). Replacing or detaching the
    // overlay of a video that is showing ends that request as FAILED.
    void SetPresenter(VideoPresenter* presenter);
    // Counts seconds of real time against the time-out of the video showing; the app
    // calls it once per frame with the unscaled frame time.
    void Update(float seconds);
    bool IsShowing() const { return m_state->Current.has_value(); }

private:
    struct Request
    {
        std::uint64_t Id;
        ShowCallback Callback;
        float Elapsed = 0.0f; // real seconds since the overlay started it
    };
    // Shared with the overlay's answer callbacks, which may arrive after this is gone.
    struct State
    {
        CompletionQueue& Completions;
        std::optional<Request> Current;
        std::uint64_t NextId = 1;
    };

    static void _finish(State& state, ShowResult result);
    void _fail(ShowCallback callback, const std::string& why);
    void _abandonCurrent(const std::string& why);

    RewardedVideoSettings m_settings;
    FaultPlan m_faults;
    VideoPresenter* m_presenter = nullptr;
    bool m_initialised = false;
    std::shared_ptr<State> m_state;
};

} // namespace platform
