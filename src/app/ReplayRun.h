// Plays a recorded level back through the real game: the level's difficulty record is put
// where the level reads it, the generator and the fixed step start where they stood, the
// ship steers by the recorded tape, and each frame's recorded presses, lifts and back
// presses go into the input at their frame; a recorded revival brings the ship back at its
// frame, as the lose screen did. The level's line is then the one the run printed, if the
// recording is true to what this game's simulation does.
#pragma once

#include "engine/core/Signal.h"
#include "game/replay/Replay.h"

#include <SDL.h>

#include <optional>

namespace engine
{
class Input;
class Loop;
} // namespace engine

namespace game
{
class GameManager;
class GameServices;
class Player;
class SteeringTape;
} // namespace game

namespace app
{

class ReplayRun
{
public:
    // Frames a playback goes on past its recording's end before it gives up on the level ending.
    static constexpr std::uint32_t GRACE_FRAMES = 120;

    ReplayRun(game::Replay replay, game::GameManager& manager, engine::Loop& loop, game::SteeringTape& tape,
              game::Player& player);

    // Puts the recorded difficulty record into the services' list at the level's place
    // and makes the level the player's. False (logged) when the list cannot hold it.
    bool Prepare(game::GameServices& services);
    // Once per frame, after the frame's input has begun and before anything acts on it:
    // the recorded presses of this frame go in. True when the back action is among them.
    // area: the game area in output pixels, where the screens are laid out.
    bool Feed(engine::Input& input, const SDL_Rect& area);
    // Once per frame, after its animations (where the lose screen's exit ends): a revival
    // recorded at this frame revives the lost level. A revival the game refuses ends the
    // playback at the loss.
    void ReviveIfDue();
    // Ready to play from the start again: the level is the player's again and the
    // counts are cleared. The caller starts the level.
    void Rewind();

    // Whether the level is to start now: before the frame's steps (in its input) or after
    // them (after its animations), as the recorded level did, on the first frame that
    // can start a level (the controller's own start comes first) and after a Rewind.
    bool StartsNow(bool beforeSteps) const;

    // The level ended, or the playback ran past its recording without it ending.
    bool IsOver() const { return m_result.has_value() || m_frame > m_replay.Frames + GRACE_FRAMES; }
    // What the level came to in this playback, once it ended.
    const std::optional<game::LevelOutcome>& Result() const { return m_result; }
    // Whether the playback ended as the recording says it did (its line is the same).
    bool ReachedClaim() const;
    const game::Replay& Recorded() const { return m_replay; }
    // Frames played since the level's start.
    std::uint32_t Frame() const { return m_frame; }

private:
    void _onLevelStarting(int level, const game::DifficultyData& difficulty);
    void _onLevelEnded(const game::LevelOutcome& outcome);
    void _stop(const game::LevelOutcome& outcome);

    game::Replay m_replay;
    game::GameManager& m_manager;
    engine::Loop& m_loop;
    game::SteeringTape& m_tape;
    game::Player& m_player;
    bool m_playing = false;
    bool m_started = false; // since the last Rewind
    std::uint32_t m_frame = 0;
    std::size_t m_nextInput = 0;
    std::size_t m_nextRevival = 0;
    std::optional<game::LevelOutcome> m_result;
    engine::Connection m_starting;
    engine::Connection m_ended;
};

} // namespace app
