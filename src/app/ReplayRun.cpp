/*
 * Drives a playback with a frame counter and two cursors, one into the recorded inputs and one
 * into the revivals. Prepare rewinds, and the manager's starting signal later restores the seed,
 * accumulator and steering and sets m_playing. From then on Feed advances the frame and
 * ReviveIfDue compares against that same count, so Feed has to come first in a frame. A final end
 * or a refused revival goes through _stop, which keeps the outcome for ReachedClaim.
 */
#include "app/ReplayRun.h"

#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/DifficultyTable.h"
#include "game/flow/GameManager.h"
#include "game/profile/Player.h"
#include "game/replay/ReplayInputs.h"
#include "game/services/GameServices.h"
#include "game/ship/SteeringTape.h"

namespace app
{

ReplayRun::ReplayRun(game::Replay replay, game::GameManager& manager, engine::Loop& loop,
                     game::SteeringTape& tape, game::Player& player)
    : m_replay(std::move(replay)), m_manager(manager), m_loop(loop), m_tape(tape), m_player(player)
{
    m_starting = m_manager.SignalLevelStarting.Connect(this, &ReplayRun::_onLevelStarting);
    m_ended = m_manager.SignalLevelEnded.Connect(this, &ReplayRun::_onLevelEnded);
}

bool ReplayRun::Prepare(game::GameServices& services)
{
    std::vector<game::DifficultyData>& datas = services.DifficultyDatas;
    const int level = m_replay.Level;
    // Levels past the table use the last record in the list: with 10 records that is place 10,
    // index 9.
    const int difficulty = level < game::DifficultyTable::LEVEL_COUNT
                               ? game::DifficultyTable::DIFFICULTY_PER_LEVELS[static_cast<std::size_t>(level)]
                               : static_cast<int>(datas.size());
    if (difficulty < 1 || difficulty > static_cast<int>(datas.size()))
    {
        engine::Log::Error("Replay: no place for level " + std::to_string(level) + "'s difficulty record");
        return false;
    }
    datas[static_cast<std::size_t>(difficulty - 1)] = m_replay.Difficulty;
    m_player.IsTest = false;
    Rewind();
    return true;
}

void ReplayRun::Rewind()
{
    m_player.CurrLevel = m_replay.Level;
    m_playing = false;
    m_started = false;
    m_frame = 0;
    m_nextInput = 0;
    m_nextRevival = 0;
    m_result.reset();
}

bool ReplayRun::StartsNow(bool beforeSteps) const
{
    // Tests m_started rather than m_playing, so a level that has ended does not start again until
    // Rewind.
    return !m_started && beforeSteps == m_replay.StartsBeforeSteps && engine::Time::FrameCount() > 0;
}

void ReplayRun::_onLevelStarting(int, const game::DifficultyData&)
{
    if (m_replay.Tutorial)
        m_manager.ShowTutorialWithNextLevel(); // read just after this, as the recorded start read it
    engine::Random::Seed(m_replay.Seed);
    // The time left over from earlier steps decides which frame the next fixed step falls in, so
    // it has to match the recording.
    m_loop.SetAccumulator(m_replay.StartAccumulator);
    m_tape.Play(m_replay.Steering);
    m_playing = true;
    m_started = true;
    m_frame = 0;
    m_nextInput = 0;
    m_nextRevival = 0;
    m_result.reset();
}

bool ReplayRun::Feed(engine::Input& input, const SDL_Rect& area)
{
    if (!m_playing)
        return false;
    // Counted before the inputs go in, so the first frame fed after the start is frame 1.
    ++m_frame;
    return game::ReplayInputs::Inject(input, area, m_frame, m_replay.Inputs, m_nextInput);
}

void ReplayRun::ReviveIfDue()
{
    const std::vector<game::ReplayRevival>& revivals = m_replay.Revivals;
    // The match is exact and the revivals are taken in order: one whose frame has passed would
    // hold up those behind it.
    if (!m_playing || m_nextRevival >= revivals.size() || revivals[m_nextRevival].Frame != m_frame)
        return;
    if (!m_manager.ReviveAsRecorded(revivals[m_nextRevival++].PaidWithLives))
        _stop(m_manager.Outcome());
}

void ReplayRun::_onLevelEnded(const game::LevelOutcome& outcome)
{
    // Also ignores an end signalled after _stop, so the first result stands.
    if (!m_playing)
        return;
    // A loss that the recording revives later: the level goes on.
    if (!outcome.Won && m_nextRevival < m_replay.Revivals.size() && m_replay.Revivals[m_nextRevival].Frame > m_frame)
        return;
    _stop(outcome);
}

void ReplayRun::_stop(const game::LevelOutcome& outcome)
{
    // From here Feed and ReviveIfDue do nothing, and m_frame stays at the frame of the end.
    m_playing = false;
    m_tape.Stop();
    m_result = outcome;
}

// False as well while there is no result, as when the playback ran past its recording without an
// end.
bool ReplayRun::ReachedClaim() const
{
    return m_result && m_result->ToLine() == m_replay.Claim.ToLine();
}

} // namespace app
