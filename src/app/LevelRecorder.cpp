#include "app/LevelRecorder.h"

#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/flow/GameManager.h"
#include "game/flow/ScreenRouter.h"
#include "game/pickups/Collectible.h"
#include "game/replay/ReplayInputs.h"
#include "game/replay/SimulationVersion.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SteeringTape.h"

namespace app
{
namespace
{
constexpr std::size_t M_INPUTS_RESERVED = 2048; // a busy level's presses, kept without reallocating
}

LevelRecorder::LevelRecorder(game::GameManager& manager, engine::Loop& loop, game::SteeringTape& tape,
                             const bool& inInput)
    : m_manager(manager), m_loop(loop), m_tape(tape), m_inInput(inInput)
{
    m_starting = m_manager.SignalLevelStarting.Connect(this, &LevelRecorder::_onLevelStarting);
    m_ended = m_manager.SignalLevelEnded.Connect(this, &LevelRecorder::_onLevelEnded);
    m_revived = m_manager.Screens().SignalTryAgain.Connect(this, &LevelRecorder::_onRevived);
}

void LevelRecorder::_onLevelStarting(int level, const game::DifficultyData& difficulty)
{
    if (m_manager.IsWatching())
    {
        // A level watched again is its recording played, not a new run; a loss watched
        // from the lose screen is no longer the world a revival would go on in.
        m_recording = false;
        m_awaitingRevival = false;
        return;
    }
    m_awaitingRevival = false;
    m_replay = game::Replay{};
    m_replay.SimulationVersion = game::SIMULATION_VERSION;
    m_replay.Level = level;
    m_replay.Difficulty = difficulty;
    // The day's field starts from the day's seed, the one the service knows it by.
    const game::DailyField* daily = m_manager.Daily();
    m_replay.Seed = daily ? daily->Seed : engine::Random::Bits();
    engine::Random::Seed(m_replay.Seed);
    m_replay.StartAccumulator = m_loop.Accumulator();
    m_replay.StartsBeforeSteps = m_inInput;
    m_replay.Inputs.reserve(M_INPUTS_RESERVED);
    m_tape.Record();
    m_recording = true;
    m_collected.Disconnect();
    if (m_manager.SpaceShip)
        m_collected = m_manager.SpaceShip->SignalGetCollectible.Connect(this, &LevelRecorder::_onShipCollected);
}

void LevelRecorder::CaptureInput(const engine::Input& input, const SDL_Rect& area)
{
    if (!m_recording)
        return;
    if (++m_replay.Frames == 1)
        m_replay.Tutorial = m_manager.HasPanel(m_manager.TutorialTemplate); // opened by the start, if at all
    if (m_awaitingRevival)
        return; // the lose screen's taps: a revival is noted as such, not as the taps that chose it
    game::ReplayInputs::Capture(input, area, m_replay.Frames, m_replay.Inputs);
}

void LevelRecorder::_onShipCollected(game::Collectible* collectible)
{
    if (!m_recording || !collectible)
        return;
    switch (collectible->Type)
    {
    case game::LevelObjectTypeEnum::BOOSTER_SHIELD:
    case game::LevelObjectTypeEnum::BOOSTER_SPEED_UP:
    case game::LevelObjectTypeEnum::BOOSTER_IEM:
        m_replay.Boosters.push_back({m_tape.Steps(), collectible->Type});
        break;
    default:
        break;
    }
}

void LevelRecorder::_onLevelEnded(const game::LevelOutcome& outcome)
{
    if (!m_recording || m_manager.IsWatching())
        return;
    m_replay.Steering = m_tape.Runs();
    m_replay.Claim = outcome;
    m_last = m_replay;
    if (!outcome.Won)
    {
        // The run up to the loss is a recording of its own; this one goes on in case the
        // lose screen revives the ship.
        m_awaitingRevival = true;
        if (OnRecorded)
            OnRecorded(m_replay);
        return;
    }
    m_recording = false;
    m_collected.Disconnect();
    m_tape.Stop();
    if (OnRecorded)
        OnRecorded(std::move(m_replay));
}

void LevelRecorder::_onRevived(bool paidWithLives)
{
    if (!m_recording || !m_awaitingRevival)
        return;
    m_awaitingRevival = false;
    m_replay.Revivals.push_back({m_replay.Frames, paidWithLives});
}

} // namespace app
