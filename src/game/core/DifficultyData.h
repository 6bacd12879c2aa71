// The parameters of one difficulty: what a level asks for and what it throws at the
// player. Every member is a range drawn when a level starts. A value type: each gameplay
// manager keeps its own copy.
#pragma once

#include "game/core/MinMaxPair.h"

namespace game
{

struct DifficultyData
{
    MinMaxPair NumBoxToCollect;  // boxes to save to win the level
    MinMaxPair MissileLevel1;    // level-1 missiles created for the level
    MinMaxPair MissileLevel2;    // level-2 missiles
    MinMaxPair MissileLevel3;    // level-3 missiles
    MinMaxPair NbPiratesShips;   // pirate ships created, and most in flight at once
    MinMaxPair RespawnPirate;    // ms before pirates start to appear
    MinMaxPair MapSize;          // percent: scales the playfield and the planet count
    MinMaxPair RespawnMissiles1; // ms between two launches of level-1 missiles
    MinMaxPair RespawnMissiles2; // ms, level-2 missiles
    MinMaxPair RespawnMissiles3; // ms, level-3 missiles
    MinMaxPair SpeedMissiles;    // percent of a missile's own speed
    MinMaxPair SpeedPirateShips; // percent of a pirate's own speed
    MinMaxPair SpeedPlayer;      // percent of the ship's initial thrust
    MinMaxPair RespawnBooster;   // ms between two booster pickups

    friend bool operator==(const DifficultyData&, const DifficultyData&) = default;
};

} // namespace game
