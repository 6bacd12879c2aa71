// How a level went, as the game controller counts it: kept from the level start and
// completed when the level is won or lost. A development run prints it as one line.
#pragma once

#include "game/core/DeathCause.h"

#include <cstdint>
#include <string>

namespace game
{

struct LevelOutcome
{
    std::int32_t Level = 0;         // the level index played (Player::CurrLevel at its start)
    std::int32_t Goal = 0;          // boxes to save
    std::int32_t BoxesPickedUp = 0; // every box the ship loaded, saved or not
    std::int32_t BoxesSaved = 0;    // boxes delivered to the control tower
    bool Ended = false;             // won or lost at least once
    bool Won = false;
    DeathCause Cause = DeathCause::NONE; // what destroyed the ship when the level was lost
    double GameTime = 0.0;               // seconds of game time from the level start to its end (or to now)

    // "level 4: goal 8, picked up 9, saved 8, won, 73.42 s"; a loss names its cause when
    // it is known: "level 4: goal 8, picked up 2, saved 0, lost, killed by a black hole, 20.14 s"
    std::string ToLine() const;

    friend bool operator==(const LevelOutcome&, const LevelOutcome&) = default;
};

} // namespace game
