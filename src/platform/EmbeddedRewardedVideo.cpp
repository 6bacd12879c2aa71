/*
 * Runs one video request at a time and posts its result to the completion queue instead of calling
 * back directly. Show stores the request in the shared State and starts the overlay; the overlay's
 * answer, the time-out, a change of overlay or destruction then ends it through _finish, which
 * empties the slot. Requests turned down before that go through _fail, except an injected cancel,
 * which is posted as skipped.
 */
#include "platform/EmbeddedRewardedVideo.h"

#include "engine/core/Log.h"
#include "platform/CompletionQueue.h"
#include "platform/VideoPresenter.h"

#include <cassert>
#include <utility>

namespace platform
{

EmbeddedRewardedVideo::EmbeddedRewardedVideo(CompletionQueue& completions,
                                             const RewardedVideoSettings& settings, const FaultPlan& faults)
    : m_settings(settings), m_faults(faults), m_state(std::make_shared<State>(State{completions, {}, 1}))
{
    assert(m_settings.TimeoutSeconds > 0.0f && "EmbeddedRewardedVideo needs a positive time-out");
}

EmbeddedRewardedVideo::~EmbeddedRewardedVideo() { _abandonCurrent("the video service was shut down"); }

void EmbeddedRewardedVideo::Initialise(const std::string& gameId, bool testMode)
{
    if (m_initialised)
        return;
    m_initialised = true;
    engine::Log::Info("[EmbeddedRewardedVideo.Initialise] Game " + gameId +
                      (testMode ? " in test mode" : ""));
}

bool EmbeddedRewardedVideo::IsReady(std::string_view placement) const
{
    return m_initialised && placement == m_settings.Placement && m_presenter && !IsShowing();
}

void EmbeddedRewardedVideo::Show(const std::string& placement, ShowCallback callback)
{
    // Checked first, so a refused second request never touches the one in progress.
    if (IsShowing())
        return _fail(std::move(callback), "another video is showing");
    if (!m_initialised)
        return _fail(std::move(callback), "not initialised");
    if (placement != m_settings.Placement)
        return _fail(std::move(callback), "no placement " + placement);
    switch (m_faults.For(RequestKind::AD_SHOW))
    {
    case Fault::FAIL: return _fail(std::move(callback), INJECTED_FAILURE);
    case Fault::CANCEL:
        m_state->Completions.Post([callback = std::move(callback)] { callback(ShowResult::SKIPPED); });
        return;
    case Fault::NONE: break;
    }
    if (!m_presenter)
        return _fail(std::move(callback), "no video overlay attached");

    // The request is stored before StartVideo because the overlay may answer inside that call. Its
    // id tells a late answer to an earlier video from one to the current video.
    const std::uint64_t id = m_state->NextId++;
    m_state->Current = Request{id, std::move(callback)};
    // A weak pointer lets the overlay keep its callback for any time without keeping State, and
    // its reference to the queue, alive.
    std::weak_ptr<State> weakState = m_state;
    // The overlay may answer at once, late, twice or never; only its first answer to
    // the request still showing counts.
    m_presenter->StartVideo(m_settings.StandInSeconds, m_settings.Skippable, [weakState, id](bool finished) {
        std::shared_ptr<State> state = weakState.lock();
        if (state && state->Current && state->Current->Id == id)
            _finish(*state, finished ? ShowResult::FINISHED : ShowResult::SKIPPED);
    });
}

void EmbeddedRewardedVideo::SetPresenter(VideoPresenter* presenter)
{
    if (presenter == m_presenter)
        return;
    // Must come before the assignment so that StopVideo reaches the old overlay, the one playing
    // the video.
    _abandonCurrent("the video overlay was replaced");
    m_presenter = presenter;
}

void EmbeddedRewardedVideo::Update(float seconds)
{
    if (!IsShowing())
        return;
    // Time adds up per request from zero: with a time-out of 30 and frames of 0.5 s, the 60th call
    // gives up.
    m_state->Current->Elapsed += seconds;
    if (m_state->Current->Elapsed >= m_settings.TimeoutSeconds)
        _abandonCurrent("no answer from the video overlay within " +
                        std::to_string(m_settings.TimeoutSeconds) + " s");
}

// Needs a current request. The callback is moved out before reset destroys it, and since it runs
// from a later drain, it may call Show again and find the slot free.
void EmbeddedRewardedVideo::_finish(State& state, ShowResult result)
{
    ShowCallback callback = std::move(state.Current->Callback);
    state.Current.reset();
    state.Completions.Post([callback = std::move(callback), result] { callback(result); });
}

void EmbeddedRewardedVideo::_fail(ShowCallback callback, const std::string& why)
{
    engine::Log::Warning("[EmbeddedRewardedVideo.Show] Failed: " + why);
    m_state->Completions.Post([callback = std::move(callback)] { callback(ShowResult::FAILED); });
}

void EmbeddedRewardedVideo::_abandonCurrent(const std::string& why)
{
    if (!IsShowing())
        return;
    engine::Log::Warning("[EmbeddedRewardedVideo.Show] Failed: " + why);
    // Ends the request before stopping the overlay: if StopVideo makes the overlay answer, the
    // answer finds no current request and a second result is not posted.
    _finish(*m_state, ShowResult::FAILED);
    if (m_presenter)
        m_presenter->StopVideo();
}

} // namespace platform
