// The state of the game controller and the level's counters, held by the game session
// (GameSession::Level()) and written by the game controller alone. Only PREPARE, PLAYING
// and GAMEOVER are ever entered; most moving parts act only while PLAYING.
#pragma once

#include <cstdint>

namespace game
{

enum class GameState : std::int32_t
{
    PREPARE = 0,  // a level is built; tutorial and briefing may be showing
    PLAYING = 1,  // the level runs
    REVIVE = 2,   // never entered
    GAMEOVER = 3, // the level is won or lost: missiles and pirates blow up, markers switch off
    PAUSE = 4,    // never entered
};

// The level's state as the game controller keeps it, at a fresh run's values.
struct LevelState
{
    GameState State = GameState::PREPARE;
    std::int32_t NumTries = 0; // revivals used in this level
    bool HasRepair = false;    // lives were spent on a revival in this level
};

// Whether a rewarded video may still buy a revival of the lost level: only while no lives
// were spent on it, and for its first few revivals.
inline bool VideoMayRevive(const LevelState& level)
{
    constexpr std::int32_t maxTriesForVideo = 2;
    return !level.HasRepair && level.NumTries <= maxTriesForVideo;
}

} // namespace game
