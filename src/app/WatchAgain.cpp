/*
 * Shows the level just played once more, from its recording, inside the running game. A request
 * only creates m_run; StartIfDue begins the playback at the point of the frame the run asks for,
 * and Feed then steers it through the input. Once started, a watch ends in _onEnded, which undoes
 * what the start changed. While m_run is set, a watch is either asked for or under way.
 */
#include "app/WatchAgain.h"

#include "app/LevelRecorder.h"
#include "app/ReplayRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/flow/GameManager.h"
#include "game/flow/ScreenRouter.h"
#include "game/ship/SteeringTape.h"
#include "scene/UiElements.h"

namespace app
{

WatchAgain::WatchAgain(game::GameManager& manager, engine::Loop& loop, engine::Input& input,
                       engine::UiCanvas& canvas, game::SteeringTape& tape, game::Player& player,
                       const LevelRecorder& recorder)
    : m_manager(manager), m_loop(loop), m_input(input), m_tape(tape), m_player(player), m_recorder(recorder)
{
    m_mark = &scene::AddImage(canvas.Root(), "WatchingMark",
                              scene::UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 150}, {110, 110}),
                              "ui/icon-replay.svg", glm::vec4(1.0f, 1.0f, 1.0f, 0.85f))
                  .Object();
    m_mark->SetActive(false);
    m_asked = m_manager.Screens().SignalWatchAgain.Connect(this, &WatchAgain::_onAsked);
    m_ended = m_manager.SignalWatchingEnded.Connect(this, &WatchAgain::_onEnded);
}

// Destroying m_run needs the complete ReplayRun type, which is included here.
WatchAgain::~WatchAgain() = default;

void WatchAgain::_onAsked()
{
    // A second request during a pending or running watch is ignored.
    if (m_run)
        return;
    const std::optional<game::Replay>& last = m_recorder.Last();
    // The recorder's last level need not be the one on the end screen, so the level must match as
    // well.
    if (!last || m_manager.Outcome().Level != last->Level)
    {
        engine::Log::Warning("[WatchAgain] The level just played has no recording to show");
        return;
    }
    m_run = std::make_unique<ReplayRun>(*last, m_manager, m_loop, m_tape, m_player);
}

void WatchAgain::StartIfDue(bool beforeSteps)
{
    // StartsNow decides which of the calls, before or after the steps, begins the level.
    if (!m_run || !m_run->StartsNow(beforeSteps))
        return;
    const game::Replay& recorded = m_run->Recorded();
    // Touches still held from the end screen must not steer the level shown again.
    m_input.CancelAll();
    // Saved before the level is set up, so that _onEnded can put the random sequence back as if
    // nothing had been watched.
    m_random = engine::Random::Save();
    m_manager.WatchAgain(recorded.Level, recorded.Difficulty);
    // The reference recorded points into m_run and must not be used after this reset.
    if (!m_manager.IsWatching())
        m_run.reset(); // no ended level to show again (logged)
    m_mark->SetActive(m_run != nullptr);
}

bool WatchAgain::Feed(const SDL_Rect& area)
{
    if (m_run && m_run->IsOver() && m_manager.IsWatching())
    {
        // Played past its recording without its level ending: back to the end screen
        // rather than a level that no one steers.
        engine::Log::Warning("[WatchAgain] The level shown again ran past its recording");
        Stop();
        return false;
    }
    return m_run && m_run->Feed(m_input, area);
}

void WatchAgain::Stop()
{
    if (m_manager.IsWatching())
        m_manager.StopWatching(); // ends through _onEnded
    else
        m_run.reset(); // asked for and not yet started
}

void WatchAgain::_onEnded()
{
    m_tape.Stop(); // a watch stopped before its end leaves the tape playing
    m_input.CancelAll();
    engine::Random::Restore(m_random);
    m_mark->SetActive(false);
    m_run.reset();
}

} // namespace app
