// Records every level played into a replay: at the level's start it seeds the generator
// with a fresh draw of it, or the day's seed for a daily field (so the level replays from
// that seed alone) and notes where the
// fixed step stood; each frame it notes the presses, lifts and back presses that reach the
// game, the ship's tape keeps the steering, and the boosters picked up are noted as they
// are. A win closes the recording and hands it to the shelf. A loss hands over the run up
// to it (what the lose screen's "watch again" shows) and keeps recording, the lose screen's
// own frames without their inputs: a revival from the lose screen is noted at its frame
// and the level goes on in the same recording to its final end, so that a win after a
// revival is a run a verifier can play to the end. A level watched again is not recorded,
// and a watch from the lose screen ends the recording at the loss.
#pragma once

#include "engine/core/Signal.h"
#include "game/replay/Replay.h"

#include <SDL.h>

#include <functional>
#include <optional>

namespace engine
{
class Input;
class Loop;
} // namespace engine

namespace game
{
class Collectible;
class GameManager;
class SteeringTape;
} // namespace game

namespace app
{

class LevelRecorder
{
public:
    // inInput: true while the frame's input is read (a level started then starts before
    // the frame's fixed steps).
    LevelRecorder(game::GameManager& manager, engine::Loop& loop, game::SteeringTape& tape, const bool& inInput);

    // Once per frame, after the frame's input is in and before anything acts on it.
    // area: the game area in output pixels, where the screens are laid out.
    void CaptureInput(const engine::Input& input, const SDL_Rect& area);

    // Called with every finished recording (the shelf's Keep); unset, nothing is kept.
    std::function<void(game::Replay)> OnRecorded;
    // The last level recorded, until the next one ends.
    const std::optional<game::Replay>& Last() const { return m_last; }

private:
    void _onLevelStarting(int level, const game::DifficultyData& difficulty);
    void _onLevelEnded(const game::LevelOutcome& outcome);
    void _onShipCollected(game::Collectible* collectible);
    void _onRevived(bool paidWithLives);

    game::GameManager& m_manager;
    engine::Loop& m_loop;
    game::SteeringTape& m_tape;
    const bool& m_inInput;
    bool m_recording = false;
    bool m_awaitingRevival = false; // the level was lost and the lose screen is up
    game::Replay m_replay;
    std::optional<game::Replay> m_last;
    engine::Connection m_starting;
    engine::Connection m_ended;
    engine::Connection m_collected;
    engine::Connection m_revived;
};

} // namespace app
