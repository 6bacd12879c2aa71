// Launches the level's dormant missiles on three independent timers, one per missile
// level, each with an interval drawn from the level's difficulty. Today the timers and
// intervals run; the launch itself comes with the missiles' flight.
#pragma once

#include "game/core/DifficultyData.h"

#include "engine/core/Component.h"

#include <array>

namespace game
{

class LevelGenerator;

class EnemiesSpawnServices : public engine::Component
{
public:
    // Level start: copies the difficulty, keeps the generator, zeroes the timers and draws
    // the three intervals (RespawnMissiles1..3, ms, as seconds).
    void Init(DifficultyData difficultyData, LevelGenerator* levelGenerator);
    // One physics step while playing: each timer counts the step; past its interval it
    // carries the excess over and draws the next interval.
    void ForceFixedUpdate();

    // Read access for tests: seconds counted and current intervals, by missile level.
    const std::array<float, 3>& MissileTimers() const { return m_missileTimers; }
    const std::array<float, 3>& TimeMissileSpam() const { return m_timeMissileSpam; }

private:
    float _drawInterval(int missileLevel) const;

    std::array<float, 3> m_missileTimers{};   // seconds counted by each level's timer
    std::array<float, 3> m_timeMissileSpam{}; // current launch interval of each level, seconds
    DifficultyData m_difficultyData;
    LevelGenerator* m_levelGenerator = nullptr;
};

} // namespace game
