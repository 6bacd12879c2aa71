// How a level went, as the game controller counts it: kept from the level start and
// completed when the level is won or lost. A development run prints it as one line.
#pragma once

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
    double GameTime = 0.0; // seconds of game time from the level start to its end (or to now)

    // "level 4: goal 8, picked up 9, saved 8, won, 73.42 s"
    std::string ToLine() const;
};

} // namespace game
