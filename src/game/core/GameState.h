// The state of the game controller, held by the game session (GameManager::STATE()). Only PREPARE, PLAYING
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

} // namespace game
